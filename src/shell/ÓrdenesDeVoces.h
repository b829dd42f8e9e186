#pragma once
// Las órdenes del menú de las voces y las ventanas de voces que abren otras ventanas.
class frmPrincipal;

void ConectaÓrdenesDeVoces(frmPrincipal& principal);
