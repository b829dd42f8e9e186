#pragma once
// Una capa de abajo que alcanza una de arriba: la comprobación debe rechazarla.
#include "datafile/Alto.h"
