/*
 * Loads per-language text tables from an INI-style file and, while active, installs a QTranslator
 * that answers Qt's translation requests from the chosen table. LoadFromFile fills a list of
 * section names and a parallel list of hashes. setLanguageIndex picks one of them by position.
 * setActive installs or removes the translator. The translator reads the localizer on each
 * request, so a later index change takes effect without reinstalling it.
 */
#include "module/LocalizadorGrade.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <QTranslator>

namespace etq::module {

namespace {

class Tradutor : public QTranslator {
public:
    explicit Tradutor(const LocalizadorGrade& localizador) : localizador_(localizador) {}

    // Reports non-empty although no catalogue is loaded, since its texts come from the localizer's
    // tables.
    bool isEmpty() const override { return false; }

    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override
    {
        Q_UNUSED(context);
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        // Context, disambiguation and plural count are ignored, so a source text gets the same
        // translation everywhere. An empty answer leaves Qt to fall back to the source text.
        return sourceText ? localizador_.traduz(QString::fromUtf8(sourceText)) : QString();
    }

private:
    // Held by reference: the localizer owns the translator and removes it in its destructor.
    const LocalizadorGrade& localizador_;
};

} // namespace

LocalizadorGrade::LocalizadorGrade() = default;

LocalizadorGrade::~LocalizadorGrade() { setActive(false); }

bool LocalizadorGrade::LoadFromFile(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    // Only a file that opens replaces the earlier languages; a failed open leaves them as they
    // were.
    nomes_.clear();
    textos_.clear();
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd()) {
        const QString linha = in.readLine().trimmed();
        if (linha.isEmpty() || linha.startsWith(QLatin1Char(';')) || linha.startsWith(QLatin1Char('#')))
            continue;
        if (linha.startsWith(QLatin1Char('[')) && linha.endsWith(QLatin1Char(']'))) {
            // Each section starts a new language at the next position: the second section read
            // becomes index 1.
            nomes_ << linha.mid(1, linha.size() - 2).trimmed();
            textos_.append(QHash<QString, QString>());
            continue;
        }
        const int igual = int(linha.indexOf(QLatin1Char('=')));
        // Lines without a key before '=' and lines before the first section are skipped; a
        // repeated key keeps its last value.
        if (igual <= 0 || textos_.isEmpty())
            continue;
        textos_.last().insert(linha.left(igual).trimmed(), linha.mid(igual + 1).trimmed());
    }
    return true;
}

void LocalizadorGrade::setLanguageIndex(int indice) { indice_ = indice; }

QString LocalizadorGrade::traduz(const QString& texto) const
{
    // An index outside the loaded languages, including any index before a file is loaded,
    // translates nothing.
    if (indice_ < 0 || indice_ >= textos_.size())
        return {};
    return textos_.at(indice_).value(texto);
}

void LocalizadorGrade::setActive(bool ativo)
{
    // Repeating the current state does nothing, so at most one translator is made and installed.
    if (ativo == ativo_)
        return;
    ativo_ = ativo;
    if (ativo) {
        tradutor_ = std::make_unique<Tradutor>(*this);
        if (QCoreApplication::instance())
            QCoreApplication::installTranslator(tradutor_.get());
    } else if (tradutor_) {
        if (QCoreApplication::instance())
            QCoreApplication::removeTranslator(tradutor_.get());
        tradutor_.reset();
    }
}

} // namespace etq::module
