#pragma once
// The printed list of accounting inconsistencies (A4): title, company and period,
// column headings repeated on every page, one line per inconsistency with its whole
// description, and a footer with the product line, the print date and the page number.
#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>

class QImage;
class QPagedPaintDevice;
class QPrinter;
class QTextDocument;

namespace etq::dialogs {

struct LinhaInconsistencia {
    QString empresa;
    QString data;
    QString chave;
    QString especie;
    QString documento;
    QString descricao;   // the whole DESCRICAO_ERRO
};

class RelatorioInconsistencias {
public:
    static const QString kTitulo;   // "Relação Inconsistências Contabilização"
    static const QString kRodape;   // the fixed footer caption

    RelatorioInconsistencias(QString empresa, QString periodo, QList<LinhaInconsistencia> linhas,
                             QDateTime emissao = QDateTime::currentDateTime());

    // The report's body as a document (for tests and for looking at the text).
    std::unique_ptr<QTextDocument> documento() const;

    // Paints every page on the device (a printer or a PDF writer); returns the page count.
    int imprime(QPagedPaintDevice& device) const;
    // One page as a picture, for a preview.
    QImage pagina(int numero, int dpi = 96) const;

private:
    int paint(QPagedPaintDevice* device, QImage* image, int onlyPage) const;

    QString empresa_;
    QString periodo_;
    QList<LinhaInconsistencia> linhas_;
    QDateTime emissao_;
};

// Where a report goes: the workstation's default printer (after a preview), or, when it
// has none or the setting [Relatorio] Saida is "PDF", a PDF file in [Relatorio] Diretorio
// (the temporary directory by default). Returns the PDF file, or "" when it was printed.
QString imprimeRelatorio(const RelatorioInconsistencias& relatorio, const QString& nomeArquivo);

} // namespace etq::dialogs
