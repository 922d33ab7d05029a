/*
 * Turns a classic layout's result rows into what the printer gets. Text mode walks each row's
 * columns, starts a new line whenever the register key changes and trims each line; Unicode mode
 * appends every value into one text, decoding the columns named for it. EtiquetaClassica then
 * encodes the lines in the ANSI code page, either one CR LF per line for the label file or all
 * joined for the port.
 */
#include "labels/layout/TextoEtiqueta.h"

#include "devices/Ansi.h"
#include "labels/layout/ValoresTexto.h"
#include "session/TextCodes.h"

namespace etq::labels {

QString chaveRegistro(const QString& nomeColuna)
{
    // E.g. "X3_1" gives "X3", "X3" stays "X3", and "_A" gives an empty key.
    const qsizetype sublinhado = nomeColuna.indexOf(QLatin1Char('_'));
    return sublinhado < 0 ? nomeColuna : nomeColuna.left(sublinhado);
}

QString aparaTexto(const QString& texto)
{
    qsizetype inicio = 0;
    qsizetype fim = texto.size();
    // Everything at or below 0x20 is trimmed (space, tab, CR, NUL); characters above it, such as a
    // non-breaking space, are kept.
    while (inicio < fim && texto.at(inicio).unicode() <= 0x20)
        ++inicio;
    while (fim > inicio && texto.at(fim - 1).unicode() <= 0x20)
        --fim;
    return texto.mid(inicio, fim - inicio);
}

QStringList linhasEtiqueta(const std::vector<db::FieldDef>& colunas, const std::vector<LinhaResultado>& linhas)
{
    QStringList saida;
    for (const LinhaResultado& linha : linhas) {
        QString buffer;
        // The key starts as the first column's key, so the first column appends to the line
        // instead of emitting an empty one. E.g. columns X1, X1_1, X2 give two lines: X1's and
        // X1_1's values joined, then X2's. A row with no columns still yields one empty line.
        QString chaveAtual = colunas.empty() ? QString() : chaveRegistro(colunas.front().name);
        for (size_t c = 0; c < colunas.size() && c < linha.size(); ++c) {
            const QString chave = chaveRegistro(colunas[c].name);
            const QString valor = textoValor(linha[c]);
            if (chave != chaveAtual) {
                saida << aparaTexto(buffer);
                buffer = valor;
                chaveAtual = chave;
            } else {
                buffer += valor;
            }
        }
        saida << aparaTexto(buffer);
    }
    return saida;
}

QString textoUnicodeEtiqueta(const std::vector<db::FieldDef>& colunas, const std::vector<LinhaResultado>& linhas)
{
    QString texto;
    for (const LinhaResultado& linha : linhas)
        for (size_t c = 0; c < colunas.size() && c < linha.size(); ++c) {
            const QString valor = textoValor(linha[c]);
            // "UNICODE" is matched case-sensitively anywhere in the column name.
            texto += colunas[c].name.contains(QLatin1String("UNICODE")) ? session::HexParaTexto(valor) : valor;
        }
    return texto;
}

QByteArray EtiquetaClassica::arquivo() const
{
    QByteArray bytes;
    for (const QString& linha : linhas)
        bytes += devices::TextoParaAnsi(linha) + "\r\n";
    return bytes;
}

QByteArray EtiquetaClassica::bytesImpressora() const
{
    if (unicode) {
        // Blankness is judged on the trimmed text, but the text is sent untrimmed.
        if (textoUnicode.trimmed().isEmpty())
            return {};
        return textoUnicode.toUtf8() + "\r\n";
    }
    // Lines are concatenated with no separator; only one CR LF ends the whole label.
    QByteArray junto;
    for (const QString& linha : linhas)
        junto += devices::TextoParaAnsi(linha);
    if (junto.isEmpty())
        return {};
    return junto + "\r\n";
}

} // namespace etq::labels
