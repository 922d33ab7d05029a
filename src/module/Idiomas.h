#pragma once
// The language dispatcher of the module (siLangDispatcher_Main): the host says which
// language its user works in, and the module's translatable parts follow it. Every text
// the module's own screens show is Portuguese, the design-time language.
#include <QString>
#include <QStringList>

namespace etq::module {

class DespachanteIdiomas {
public:
    // Numbered from 1: 1 "Portuguese" (the default), 2 "Spanish", 3 "English".
    static QStringList idiomas();

    int ActiveLanguage() const { return ativo_; }
    // The host's number is taken as it comes, without a range check.
    void setActiveLanguage(int idioma) { ativo_ = idioma; }
    // The name of the active language; empty for a number outside the list.
    QString nomeIdiomaAtivo() const;

private:
    int ativo_ = 1;
};

// The language number of a LANGUAGE parameter value: a missing or non-numeric value is 1.
int NumeroIdioma(const QString& valor);

} // namespace etq::module
