#pragma once
// The localizer of the widget library's own texts (cxLocalizer): the captions that Qt
// itself puts on standard buttons, dialogs and context menus. Translations come from an
// INI-style file with one section per language, in order; each line is
//     source text=translation
// where the source text is Qt's own English text ("Cancel", "&Yes", "Select All").
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

class QTranslator;

namespace etq::module {

class LocalizadorGrade {
public:
    LocalizadorGrade();
    ~LocalizadorGrade();
    LocalizadorGrade(const LocalizadorGrade&) = delete;
    LocalizadorGrade& operator=(const LocalizadorGrade&) = delete;

    // Reads the languages of the file; false when it cannot be read.
    bool LoadFromFile(const QString& arquivo);
    QStringList idiomas() const { return nomes_; }

    // The language used, counted from 0.
    int LanguageIndex() const { return indice_; }
    void setLanguageIndex(int indice);

    // While active, the application's texts are translated by the chosen language.
    bool Active() const { return ativo_; }
    void setActive(bool ativo);

    // The translation of a text in the chosen language; empty when there is none.
    QString traduz(const QString& texto) const;

private:
    QStringList nomes_;
    QList<QHash<QString, QString>> textos_;
    int indice_ = 0;
    bool ativo_ = false;
    std::unique_ptr<QTranslator> tradutor_;
};

} // namespace etq::module
