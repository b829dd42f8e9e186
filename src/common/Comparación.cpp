/*
 * Compares two texts through one Spanish collator, built on the first call and shared afterwards,
 * and reduces its result to -1, 0 or 1.
 */
#include "common/Comparación.h"

#include <QCollator>

int ComparaTextos(const QString& a, const QString& b) {
    static const QCollator cotejo = [] {
        QCollator c(QLocale(QLocale::Spanish, QLocale::Spain));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        c.setNumericMode(false);
        c.setIgnorePunctuation(false);
        return c;
    }();
    const int r = cotejo.compare(a, b);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}
