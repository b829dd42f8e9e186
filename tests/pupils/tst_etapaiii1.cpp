// La ventana de los datos de la etapa III (1): nombre de pila y cara de un alumno, con
// imágenes de verdad en el directorio de dibujos; y la eliminación de un fichero que es
// la cara de alumnos, desde esta ventana y desde la de dibujos, que no borra alumnos.
#include "AlumnosDePrueba.h"

#include "catalogue/frmDibujo.h"
#include "catalogue/frmEncontrarFichero.h"
#include "pupils/frmDatosDeLaEtapaIII1.h"

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

using namespace AlumnosDePrueba;

// Drives the window through its real widgets and checks the result in three places: the controls,
// the rows of the database and the files in the drawings directory. Before each test init builds a
// new Fichero with three pupils and four files, and cleanup takes it down, so no test sees the
// changes of another. A test opens the window with Ventana, finds its controls by object name,
// acts on them, and compares the texts collected by avisos(). Questions take their answers from a
// queue filled before the click; with the queue empty the operation goes ahead.
class PruebaEtapaIII1 : public QObject {
    Q_OBJECT
private slots:
    // Runs once, before the first init, so that the standard paths of Qt point to its test
    // locations and not to the settings and data of the real user.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init();
    void cleanup();

    void cargaYAlumnoElegido();
    void editarGuardaNombreDePilaYCara();
    void caraDeOtroAlumno();
    void ficheroQueNoEsUnaImagen();
    void refrescarEIntro();
    void eliminarLaCaraNoBorraAlumnos();
    void eliminarDesdeDibujosNoBorraAlumnos();
    void encontrarUnaCara();
    void alumnoQuitadoMientrasSeEnsena();

private:
    // The reference is good until the next call or until cleanup. With an empty name the window
    // stays as its constructor leaves it, with no pupil chosen; otherwise EligeAlumno does the
    // choosing.
    frmDatosDeLaEtapaIII1& Ventana(const QString& alumno = {}) {
        ventana_ = std::make_unique<frmDatosDeLaEtapaIII1>();
        if (!alumno.isEmpty()) ventana_->EligeAlumno(alumno);
        return *ventana_;
    }
    // Caja, Botón and HayImagen search inside ventana_, so Ventana must have been called earlier
    // in the same test.
    QComboBox* Caja(const char* n) { return Control<QComboBox>(ventana_.get(), n); }
    QPushButton* Botón(const char* n) { return Control<QPushButton>(ventana_.get(), n); }
    bool HayImagen() { return !Control<QLabel>(ventana_.get(), "Imagen")->pixmap().isNull(); }
    // Belongs to the session inside f_, so it starts empty in each test and accumulates every
    // notice and question until limpia is called.
    AvisosDePrueba& avisos() { return f_->s->avisos; }
    QString EnDibujos(const QString& nombre) { return ConstruyeRuta(RutaDibujos, nombre); }

    // Declared before ventana_ because members are destroyed in reverse order: the window goes
    // first and the database and session it works with go after.
    std::unique_ptr<Fichero> f_;
    std::unique_ptr<frmDatosDeLaEtapaIII1> ventana_;
};

void PruebaEtapaIII1::init() {
    f_ = std::make_unique<Fichero>();
    QVERIFY(f_->e->válido());
    QVERIFY(EscribeImagen(EnDibujos(QStringLiteral("ana.bmp"))));
    // The upper case name is deliberate: the list shows this file as eva.bmp while the pupil keeps
    // EVA.BMP, so the tests cover names that differ only in case.
    QVERIFY(EscribeImagen(EnDibujos(QStringLiteral("EVA.BMP")), "BMP", 24, 16, Qt::blue));
    QVERIFY(EscribeImagen(EnDibujos(QStringLiteral("sol.png")), "PNG", 24, 16, Qt::yellow));
    // Has the extension of an image but plain text inside, so it gets into the list of files and
    // fails only when it is loaded.
    QVERIFY(EscribeFichero(EnDibujos(QStringLiteral("texto.bmp")), "esto no es un dibujo"));
    f_->Alumno(QStringLiteral("Ana María"), {{"NombreDePila", "Ana"}, {"FicheroCara", "ana.bmp"}});
    f_->Alumno(QStringLiteral("Eva"), {{"NombreDePila", "Eva"}, {"FicheroCara", "EVA.BMP"}});
    // Luis has no face and repeats the first name of Ana María: he serves for the empty file and
    // for the duplicate in the list of first names.
    f_->Alumno(QStringLiteral("Luis"), {{"NombreDePila", "Ana"}});
}

void PruebaEtapaIII1::cleanup() {
    // The window must go before f_, since it was opened over the session and database that f_
    // holds.
    ventana_.reset();
    f_.reset();
}

void PruebaEtapaIII1::cargaYAlumnoElegido() {
    QList<int> ayuda;
    // Each call to the help viewer adds two numbers, the order and the context, so one click on
    // the help button must leave a list of exactly two.
    InstalaVisorDeAyuda([&](int orden, int contexto, const QString&) { ayuda << orden << contexto; });
    // Set to waiting beforehand so that the check after opening proves that the constructor puts
    // the default pointer back.
    EstableceCursorDelRatón(PunteroDeEspera);
    frmDatosDeLaEtapaIII1& w = Ventana();
    QCOMPARE(w.windowTitle(), QStringLiteral("Datos de la etapa III (1)"));
    QCOMPARE(CursorDelRatónActual(), int(PunteroPorDefecto));
    QCOMPARE(Elementos(Caja("boxNombre")), (QStringList{"Ana María", "Eva", "Luis"}));
    // Los nombres de pila, repetidos también: son sugerencias.
    QCOMPARE(Elementos(Caja("boxNombreDePila")), (QStringList{"Ana", "Eva", "Ana"}));
    QCOMPARE(Elementos(Caja("boxFichero")), (QStringList{"ana.bmp", "eva.bmp", "sol.png", "texto.bmp"}));
    QCOMPARE(Caja("boxNombre")->lineEdit()->maxLength(), 30);
    QCOMPARE(Caja("boxNombreDePila")->lineEdit()->maxLength(), 30);
    QCOMPARE(Caja("boxFichero")->lineEdit()->maxLength(), 12);
    // Una ventana reducida: sin alta, baja, ficha ni comentario.
    for (const char* b : {"cmdAlta", "cmdBaja", "cmdVerFicha", "cmdComentario"})
        QVERIFY2(!w.findChild<QPushButton*>(QString::fromUtf8(b)), b);
    QVERIFY(!Botón("cmdEditar")->isEnabled());
    QVERIFY(!Botón("cmdEliminar")->isEnabled());
    QVERIFY(Botón("cmdRefrescar")->isEnabled());

    // Lo que hace la ventana de alumnos: escribir el nombre.
    w.EligeAlumno(QStringLiteral("Eva"));
    QCOMPARE(Caja("boxNombreDePila")->currentText(), QStringLiteral("Eva"));
    // The box keeps the spelling stored with the pupil, although the list offers eva.bmp; the
    // image is found all the same.
    QCOMPARE(Caja("boxFichero")->currentText(), QStringLiteral("EVA.BMP"));
    QVERIFY(HayImagen());
    QVERIFY(Botón("cmdEditar")->isEnabled());
    QVERIFY(Botón("cmdEliminar")->isEnabled());
    Elige(Caja("boxNombre"), QStringLiteral("Luis"));
    QCOMPARE(Caja("boxFichero")->currentText(), QString());
    QVERIFY(!HayImagen());
    // An empty file is valid for saving, but there is nothing to delete: with Luis chosen, Editar
    // is enabled and Eliminar is not.
    QVERIFY(Botón("cmdEditar")->isEnabled());
    QVERIFY(!Botón("cmdEliminar")->isEnabled());
    Botón("cmdAyuda")->click();
    QCOMPARE(ayuda, (QList<int>{AyudaContexto, 1140}));
    QVERIFY(avisos().mensajes.isEmpty());
    QVERIFY(f_->s->fin.textos.isEmpty());
}

void PruebaEtapaIII1::editarGuardaNombreDePilaYCara() {
    Ventana(QStringLiteral("Luis"));
    Teclea(Caja("boxNombreDePila"), QStringLiteral("Luisito"));
    Elige(Caja("boxFichero"), QStringLiteral("sol.png"));
    QVERIFY(HayImagen());
    // Only the first click finds an answer in the queue. It is a No, so the face must still be
    // null; the second click asks the same question again and saves.
    avisos().respuestas.enqueue(vbNo);
    Botón("cmdEditar")->click();
    QVERIFY(f_->DelAlumno(QStringLiteral("Luis")).value("FicheroCara").isNull());
    Botón("cmdEditar")->click();
    QCOMPARE(avisos().textos(), (QStringList{QStringLiteral("¿ Modificar el alumno LUIS ?"),
                                             QStringLiteral("¿ Modificar el alumno LUIS ?")}));
    Registro r = f_->DelAlumno(QStringLiteral("Luis"));
    QCOMPARE(r.value("NombreDePila").toString(), QStringLiteral("Luisito"));
    QCOMPARE(r.value("FicheroCara").toString(), QStringLiteral("sol.png"));
    // The date is compared with a literal, so this check depends on the current date that the test
    // environment supplies, not on the day of the run.
    QCOMPARE(r.value("FechaMod").toString(), QStringLiteral("05/03/2026"));
    QCOMPARE(r.value("EducadorMod").toLongLong(), qint64(NúmeroEducadorActivo));
    // La suya otra vez, con otro nombre de pila: no es conflicto.
    Teclea(Caja("boxNombreDePila"), QStringLiteral("Lu"));
    Botón("cmdEditar")->click();
    QCOMPARE(f_->DelAlumno(QStringLiteral("Luis")).value("NombreDePila").toString(), QStringLiteral("Lu"));
    // Sin fichero: la cara se quita; dos alumnos sin cara caben.
    Elige(Caja("boxNombre"), QStringLiteral("Ana María"));
    Teclea(Caja("boxFichero"), QString());
    QVERIFY(Botón("cmdEditar")->isEnabled());
    // Ana María gives up ana.bmp here, and this order matters: further down Luis takes that same
    // file, which would be a conflict if she still had it.
    Botón("cmdEditar")->click();
    Elige(Caja("boxNombre"), QStringLiteral("Luis"));
    Teclea(Caja("boxFichero"), QString());
    Botón("cmdEditar")->click();
    // Both faces are read back as null, not as empty text, and the second save raised no conflict
    // with the first: the rule of one face per pupil does not count pupils without one.
    QVERIFY(f_->DelAlumno(QStringLiteral("Ana María")).value("FicheroCara").isNull());
    QVERIFY(f_->DelAlumno(QStringLiteral("Luis")).value("FicheroCara").isNull());
    // La cara de ana.bmp tecleada en mayúsculas se guarda como está en el directorio.
    Teclea(Caja("boxFichero"), QStringLiteral("ANA.BMP"), true);
    Botón("cmdEditar")->click();
    QCOMPARE(f_->DelAlumno(QStringLiteral("Luis")).value("FicheroCara").toString(), QStringLiteral("ana.bmp"));
    QVERIFY(f_->s->fin.textos.isEmpty());
}

void PruebaEtapaIII1::caraDeOtroAlumno() {
    Ventana(QStringLiteral("Luis"));
    Teclea(Caja("boxNombreDePila"), QStringLiteral("Luisito"));
    Teclea(Caja("boxFichero"), QStringLiteral("eva.bmp"), true);
    // The button looks only at whether the data can be saved; that the face belongs to another
    // pupil is found out on the click.
    QVERIFY(Botón("cmdEditar")->isEnabled());
    Botón("cmdEditar")->click();
    // Typed as eva.bmp and stored as EVA.BMP, the two names count as the same file. This is the
    // only text, so the conflict is detected before the question about modifying the pupil is
    // asked.
    QCOMPARE(avisos().textos(), QStringList{QStringLiteral("El fichero EVA.BMP ya está asignado a otro alumno")});
    QCOMPARE(avisos().pitidos, 1);
    QCOMPARE(avisos().mensajes.first().estilo, int(vbExclamation));
    const Registro r = f_->DelAlumno(QStringLiteral("Luis"));
    QVERIFY(r.value("FicheroCara").isNull());
    // The save is all or nothing: the new first name, valid by itself, is not stored either, and
    // the modification date stays null.
    QCOMPARE(r.value("NombreDePila").toString(), QStringLiteral("Ana"));
    QVERIFY(r.value("FechaMod").isNull());
}

void PruebaEtapaIII1::ficheroQueNoEsUnaImagen() {
    Ventana(QStringLiteral("Luis"));
    Elige(Caja("boxFichero"), QStringLiteral("texto.bmp"));
    // The notice comes on choosing the file, without waiting for Editar, and leaves the window
    // with no image and nothing to save.
    QCOMPARE(avisos().textos(), QStringList{QStringLiteral("El fichero TEXTO.BMP no es un fichero gráfico")});
    QVERIFY(!HayImagen());
    QVERIFY(!Botón("cmdEditar")->isEnabled());
    // Un fichero que no está en la lista tampoco vale.
    Teclea(Caja("boxFichero"), QStringLiteral("nada.bmp"));
    QVERIFY(!Botón("cmdEditar")->isEnabled());
    QVERIFY(!Botón("cmdEliminar")->isEnabled());
}

void PruebaEtapaIII1::refrescarEIntro() {
    Ventana(QStringLiteral("Eva"));
    Teclea(Caja("boxNombreDePila"), QStringLiteral("Evita"));
    Teclea(Caja("boxNombre"), QStringLiteral("Nadie"));
    // Typing an unknown name only disables the button. The notice appears when the same text is
    // entered with true as the third argument, which stands for Intro.
    QVERIFY(!Botón("cmdEditar")->isEnabled());
    Teclea(Caja("boxNombre"), QStringLiteral("Nadie"), true);
    QCOMPARE(avisos().textos(), QStringList{QStringLiteral("El alumno NADIE no está disponible")});
    Teclea(Caja("boxFichero"), QStringLiteral("Nada.bmp"), true);
    QCOMPARE(avisos().textos().last(), QStringLiteral("El fichero NADA.BMP no está disponible"));
    Botón("cmdRefrescar")->click();
    QCOMPARE(Caja("boxNombre")->currentText(), QString());
    QCOMPARE(Caja("boxFichero")->currentText(), QString());
    QVERIFY(!HayImagen());
    // With no known pupil to reload, Refrescar empties the name and the file but leaves the first
    // name as typed, because that box accepts free text.
    QCOMPARE(Caja("boxNombreDePila")->currentText(), QStringLiteral("Evita"));
    // Intro en un nombre de la lista, en otras mayúsculas, lo enseña.
    Teclea(Caja("boxNombre"), QStringLiteral("ana maría"), true);
    QCOMPARE(Caja("boxNombre")->currentText(), QStringLiteral("Ana María"));
    QCOMPARE(Caja("boxNombreDePila")->currentText(), QStringLiteral("Ana"));
    QVERIFY(HayImagen());
    // Refrescar vuelve a lo guardado.
    Teclea(Caja("boxNombreDePila"), QStringLiteral("Otra"));
    // Now a known pupil is chosen, so the same button reads the stored data again and Otra gives
    // way to Ana.
    Botón("cmdRefrescar")->click();
    QCOMPARE(Caja("boxNombreDePila")->currentText(), QStringLiteral("Ana"));
    QVERIFY(f_->s->fin.textos.isEmpty());
}

void PruebaEtapaIII1::eliminarLaCaraNoBorraAlumnos() {
    // The number is taken before deleting, to prove afterwards that the row is the same one and
    // not a pupil created again with the same name.
    const qint64 eva = f_->DelAlumno(QStringLiteral("Eva")).value("Número").toLongLong();
    f_->Fila(QStringLiteral("DatosEstadísticos"),
             {{"Alumno", eva}, {"Fecha", "01/02/2026"}, {"Ejercicio", 4}, {"Aciertos", 3}, {"Fracasos", 1}});
    // Together with the statistics row, this gives Eva data that hangs from her number and that
    // would be lost or orphaned if deleting the face deleted the pupil.
    f_->Fila(QStringLiteral("AlumnoNoEmpleaLetra"), {{"Alumno", eva}, {"Dificultad", 1}});
    Ventana(QStringLiteral("Eva"));
    // The first click is cancelled and the file must still exist; the second finds the queue empty
    // and goes ahead, which is why the same question is expected twice.
    avisos().respuestas.enqueue(vbCancel);
    Botón("cmdEliminar")->click();
    QVERIFY(QFile::exists(EnDibujos(QStringLiteral("EVA.BMP"))));
    Botón("cmdEliminar")->click();
    const QString pregunta = QStringLiteral(
        "Hay conflicto de dibujos con los siguientes objetos: \nAlumnos (se les quitará el dibujo de la cara): EVA\n"
        "Si no se cancela la operación serán eliminados los objetos que hagan referencia al fichero de dibujo. "
        "¿ Continuar operación ?");
    QCOMPARE(avisos().textos(), (QStringList{pregunta, pregunta}));
    QVERIFY(!QFile::exists(EnDibujos(QStringLiteral("EVA.BMP"))));
    // Eva sigue, con sus estadísticas y sus restricciones, sin cara.
    const Registro r = f_->DelAlumno(QStringLiteral("Eva"));
    QCOMPARE(r.value("Número").toLongLong(), eva);
    QVERIFY(r.value("FicheroCara").isNull());
    QCOMPARE(f_->Filas(QStringLiteral("DatosEstadísticos"), QStringLiteral("Alumno"), eva), 1);
    QCOMPARE(f_->Filas(QStringLiteral("AlumnoNoEmpleaLetra"), QStringLiteral("Alumno"), eva), 1);
    QCOMPARE(f_->Filas(QStringLiteral("Alumnos")), 3);
    QCOMPARE(Elementos(Caja("boxNombre")), (QStringList{"Ana María", "Eva", "Luis"}));
    // The window reloads its list by itself after the deletion: eva.bmp is gone without pressing
    // Refrescar, and the three pupils remain.
    QCOMPARE(Elementos(Caja("boxFichero")), (QStringList{"ana.bmp", "sol.png", "texto.bmp"}));
    QCOMPARE(Caja("boxFichero")->currentText(), QString());
    QVERIFY(!HayImagen());
    // Sin cara guarda sin conflicto.
    QVERIFY(Botón("cmdEditar")->isEnabled());
    QVERIFY(f_->s->fin.textos.isEmpty());
}

void PruebaEtapaIII1::eliminarDesdeDibujosNoBorraAlumnos() {
    // La misma imagen es de un dibujo y la cara de Ana María.
    f_->Dibujo(QStringLiteral("niña"), QStringLiteral("niña"), QStringLiteral("ana.bmp"));
    const qint64 ana = f_->DelAlumno(QStringLiteral("Ana María")).value("Número").toLongLong();
    f_->Fila(QStringLiteral("DatosEstadísticos"),
             {{"Alumno", ana}, {"Fecha", "01/02/2026"}, {"Ejercicio", 4}, {"Aciertos", 3}, {"Fracasos", 1}});
    {
        // The drawings window lives only in this block, so it is already closed when the results
        // are checked. Ventana is not called in this test, so Caja and Botón cannot be used here.
        frmDibujo dibujos;
        Elige(Control<QComboBox>(&dibujos, "boxNombre"), QStringLiteral("niña"));
        Control<QPushButton>(&dibujos, "cmdEliminar")->click();
    }
    QCOMPARE(avisos().textos(),
             QStringList{QStringLiteral("Hay conflicto de dibujos con los siguientes objetos: \nDibujos\n"
                                        "Alumnos (se les quitará el dibujo de la cara): ANA MARÍA\n"
                                        "Si no se cancela la operación serán eliminados los objetos que hagan "
                                        "referencia al fichero de dibujo. ¿ Continuar operación ?")});
    // The two kinds of reference are treated differently: the drawing that used ana.bmp loses its
    // row, while the pupil keeps hers and has only the face set to null.
    QCOMPARE(f_->Filas(QStringLiteral("Dibujos")), 0);
    QCOMPARE(f_->Filas(QStringLiteral("Alumnos")), 3);
    QVERIFY(f_->DelAlumno(QStringLiteral("Ana María")).value("FicheroCara").isNull());
    QCOMPARE(f_->Filas(QStringLiteral("DatosEstadísticos"), QStringLiteral("Alumno"), ana), 1);
    // Eva uses another file, so her face must come through untouched; this shows that the update
    // is limited to the deleted file.
    QCOMPARE(f_->DelAlumno(QStringLiteral("Eva")).value("FicheroCara").toString(), QStringLiteral("EVA.BMP"));
    QVERIFY(f_->s->fin.textos.isEmpty());
}

void PruebaEtapaIII1::encontrarUnaCara() {
    const QString fuera = f_->e->CreaDirectorio(QStringLiteral("fuera"));
    QVERIFY(EscribeImagen(ConstruyeRuta(fuera, QStringLiteral("LUIS.BMP")), "BMP", 24, 16, Qt::green));
    QVERIFY(EscribeImagen(ConstruyeRuta(fuera, QStringLiteral("Ana.bmp")), "BMP", 24, 16, Qt::black));
    Ventana(QStringLiteral("Luis"));
    QString título, aceptar;
    // Stands in for the user in the modal dialog: it points it at the outside directory, selects
    // the file named in aceptar and accepts. Both variables are captured by reference, so changing
    // aceptar before a click changes the file chosen without installing another handler.
    f_->s->presentador.manejador = [&](QDialog* d) {
        título = d->windowTitle();
        auto* f = qobject_cast<frmEncontrarFichero*>(d);
        auto* ficheros = d->findChild<QListWidget*>(QStringLiteral("filCajaDeFicheros"));
        // Any other dialog is rejected, and the checks on the title and the copied file then fail
        // instead of the test crashing on a null pointer.
        if (!f || !ficheros) return int(QDialog::Rejected);
        f->EstableceDirectorio(fuera);
        const auto elementos = ficheros->findItems(aceptar, Qt::MatchExactly);
        if (!elementos.isEmpty()) ficheros->setCurrentItem(elementos.first());
        d->findChild<QPushButton*>(QStringLiteral("cmdAceptar"))->click();
        return d->result();
    };
    aceptar = QStringLiteral("LUIS.BMP");
    Botón("cmdEncontrar")->click();
    QCOMPARE(título, QStringLiteral("Encontrar dibujo"));
    // LUIS.BMP was chosen outside and luis.bmp arrives in the drawings directory: the copy takes
    // its name in lower case, and that is the name later stored with the pupil.
    QVERIFY(QFile::exists(EnDibujos(QStringLiteral("luis.bmp"))));
    QCOMPARE(Caja("boxFichero")->currentText(), QStringLiteral("luis.bmp"));
    QVERIFY(HayImagen());
    QVERIFY(Botón("cmdEditar")->isEnabled());
    Botón("cmdEditar")->click();
    QCOMPARE(f_->DelAlumno(QStringLiteral("Luis")).value("FicheroCara").toString(), QStringLiteral("luis.bmp"));

    // Uno con el nombre de un fichero que ya está: no se copia y se elige el que estaba.
    const QByteArray antes = [&] {
        QFile f(EnDibujos(QStringLiteral("ana.bmp")));
        // If the file cannot be opened this gives an empty array, which would not match the
        // content read at the end.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // Removes the question left by the earlier save, so that the next comparison can require a
    // single notice.
    avisos().limpia();
    aceptar = QStringLiteral("Ana.bmp");
    Botón("cmdEncontrar")->click();
    QCOMPARE(avisos().textos(), QStringList{QStringLiteral("Fichero ya disponible anteriormente")});
    QCOMPARE(Caja("boxFichero")->currentText(), QStringLiteral("ana.bmp"));
    QFile f(EnDibujos(QStringLiteral("ana.bmp")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Compares the bytes and not just the existence of the file, since overwriting it with the
    // outside Ana.bmp would leave the same name in place.
    QCOMPARE(f.readAll(), antes);
    QVERIFY(f_->s->fin.textos.isEmpty());
}

void PruebaEtapaIII1::alumnoQuitadoMientrasSeEnsena() {
    Ventana(QStringLiteral("Luis"));
    // Deletes the row behind the window's back, so that it goes on showing a pupil who no longer
    // exists.
    f_->bd->Ejecuta(QStringLiteral("DELETE FROM \"Alumnos\" WHERE \"Nombre\" = 'Luis'"));
    Teclea(Caja("boxNombreDePila"), QStringLiteral("Luisito"));
    Botón("cmdEditar")->click();
    // The absence is noticed on saving and before asking for confirmation, so this is the only
    // text. The window then reloads its list, without Luis, and no row is created again for him.
    QCOMPARE(avisos().textos(), QStringList{QStringLiteral("El alumno LUIS no está disponible")});
    QCOMPARE(Elementos(Caja("boxNombre")), (QStringList{"Ana María", "Eva"}));
    QVERIFY(!Botón("cmdEditar")->isEnabled());
    QCOMPARE(f_->Filas(QStringLiteral("Alumnos")), 2);
    QVERIFY(f_->s->fin.textos.isEmpty());
}

// Supplies main with the application object that the widgets need and runs the private slots of
// the class. The moc file goes after it because a class with Q_OBJECT declared in a .cpp needs its
// generated code included in that same file.
QTEST_MAIN(PruebaEtapaIII1)
#include "tst_etapaiii1.moc"
