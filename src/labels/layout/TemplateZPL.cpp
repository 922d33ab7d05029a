/*
 * Fills a ZPL template in a single left-to-right scan, replacing tags with one row's values while
 * tracking whether the scan is inside a field's data and which ^FH escape character applies.
 * tagsAtivas fixes beforehand which tags the row fills; comandoEm recognises two-letter commands.
 * Inside a field, text is buffered as literal and value pieces until the field ends, and fechaDado
 * then decides whether the whole field needs hex escaping. tagsRestantes reads the finished text
 * for tags left unfilled.
 */
#include "labels/layout/TemplateZPL.h"

#include "labels/layout/ValoresTexto.h"
#include "session/TextCodes.h"

#include <QRegularExpression>

namespace etq::labels {

namespace {

struct Tag {
    QString texto;     // "<<COLUNA>>" as the column names it
    QString valor;     // what replaces it
};

// The tags this row fills, in column order.
std::vector<Tag> tagsAtivas(const QString& modelo, const std::vector<db::FieldDef>& colunas,
                            const std::vector<QVariant>& linha)
{
    std::vector<Tag> tags;
    // Columns and values are paired by position; whichever list is longer has its extra entries
    // ignored.
    for (size_t c = 0; c < colunas.size() && c < linha.size(); ++c) {
        const QString valor = textoValor(linha[c]);
        const QString simples = QStringLiteral("<<") + colunas[c].name + QStringLiteral(">>");
        // A tag is active only when the template spells it exactly as the column is named; once
        // active, the scan below matches its copies ignoring case.
        if (modelo.contains(simples, Qt::CaseSensitive))
            tags.push_back({simples, valor});
        const QString unicode = QStringLiteral("<<UNICODE ") + colunas[c].name + QStringLiteral(">>");
        // The Unicode form takes the column's text decoded from hexadecimal, as the header
        // describes.
        if (modelo.contains(unicode, Qt::CaseSensitive))
            tags.push_back({unicode, session::HexParaTexto(valor)});
    }
    return tags;
}

bool comandoEm(const QString& texto, qsizetype i, const char* comando)
{
    // A command needs '^' and two more characters; the letters compare ignoring case, so "^fs"
    // ends a field just as "^FS" does.
    if (i + 3 > texto.size() || texto.at(i) != QLatin1Char('^'))
        return false;
    return texto.mid(i + 1, 2).compare(QLatin1String(comando), Qt::CaseInsensitive) == 0;
}

// A piece of a field's data: literal template text, or a filled value.
struct Pedaco {
    QString texto;
    bool valor = false;
};

QString hexDe(QChar c)
{
    // Two uppercase hex digits of the character code, e.g. '^' gives "5E" and '~' gives "7E";
    // codes above 0xFF give more digits.
    return QString::number(c.unicode(), 16).toUpper().rightJustified(2, QLatin1Char('0'));
}

QString escapa(const QString& texto, QChar indicador, bool escapaPrefixos)
{
    QString saida;
    saida.reserve(texto.size());
    for (const QChar c : texto) {
        // With indicator '_' and prefixes escaped, "a^b" becomes "a_5Eb" and a '_' in the value
        // becomes "_5F".
        if (c == indicador || (escapaPrefixos && (c == QLatin1Char('^') || c == QLatin1Char('~'))))
            saida += indicador + hexDe(c);
        else
            saida += c;
    }
    return saida;
}

bool temPrefixo(const QString& valor)
{
    return valor.contains(QLatin1Char('^')) || valor.contains(QLatin1Char('~'));
}

} // namespace

QString PreencheTemplateZPL(const QString& modelo, const std::vector<db::FieldDef>& colunas,
                            const std::vector<QVariant>& linha)
{
    const std::vector<Tag> tags = tagsAtivas(modelo, colunas, linha);

    QString saida;
    saida.reserve(modelo.size() * 2);
    // State of the field being read from the template.
    bool fhAntesDoDado = false;     // ^FH seen since the last ^FS
    QChar indicador = QLatin1Char('_');
    bool emDado = false;            // between ^FD/^FV and ^FS
    qsizetype inicioComandoDado = -1;  // where "^FD" starts in `saida`
    std::vector<Pedaco> pedacos;    // the field's data, not yet written

    // Runs when a field's data ends: it escapes the field only if some value holds '^' or '~', or
    // holds the active indicator of a field that already had ^FH.
    auto fechaDado = [&]() {
        bool precisaEscape = false;
        for (const Pedaco& p : pedacos)
            if (p.valor && (temPrefixo(p.texto) || (fhAntesDoDado && p.texto.contains(indicador))))
                precisaEscape = true;
        if (precisaEscape && !fhAntesDoDado) {
            // ^FH goes in front of the recorded ^FD/^FV position; nothing of the field has been
            // written yet, so that position is still where the command starts. The inserted ^FH
            // has no argument, so the indicator becomes '_'.
            saida.insert(inicioComandoDado, QStringLiteral("^FH"));
            indicador = QLatin1Char('_');
        }
        // When ^FH was added here, literal template text has its '_' escaped so it still prints as
        // written; when the template had its own ^FH, its literal text is already in escape form
        // and is kept.
        for (const Pedaco& p : pedacos) {
            if (!precisaEscape)
                saida += p.texto;
            else if (p.valor)
                saida += escapa(p.texto, indicador, true);
            else if (!fhAntesDoDado)
                saida += escapa(p.texto, indicador, false);   // literal text of a field that had no ^FH
            else
                saida += p.texto;
        }
        pedacos.clear();
        emDado = false;
    };
    auto escreve = [&](const QString& texto, bool valor) {
        if (emDado) {
            // Consecutive writes of the same kind merge into one piece, so a field alternates
            // literal and value pieces.
            if (!pedacos.empty() && pedacos.back().valor == valor)
                pedacos.back().texto += texto;
            else
                pedacos.push_back({texto, valor});
        } else {
            saida += texto;
        }
    };

    qsizetype i = 0;
    while (i < modelo.size()) {
        // At "<<", the first active tag matching here ignoring case is replaced; a "<<" that
        // matches none is copied character by character below.
        if (modelo.at(i) == QLatin1Char('<') && i + 1 < modelo.size() && modelo.at(i + 1) == QLatin1Char('<')) {
            const Tag* achada = nullptr;
            for (const Tag& t : tags)
                if (modelo.mid(i, t.texto.size()).compare(t.texto, Qt::CaseInsensitive) == 0) {
                    achada = &t;
                    break;
                }
            if (achada) {
                // The value is written out and the scan jumps past the tag, so text inside a value
                // is never scanned for tags or commands.
                escreve(achada->valor, true);
                i += achada->texto.size();
                continue;
            }
        }
        // ^FS inside data closes the field and clears the pending ^FH; its characters are then
        // written directly, since emDado is now false.
        if (emDado && comandoEm(modelo, i, "FS")) {
            fechaDado();
            fhAntesDoDado = false;
            indicador = QLatin1Char('_');
        } else if (!emDado && comandoEm(modelo, i, "FH")) {
            fhAntesDoDado = true;
            const qsizetype proximo = i + 3;
            // The character after ^FH is its indicator only if it is printable and not a prefix,
            // e.g. "^FH\^FD" uses '\'; otherwise '_' applies.
            indicador = (proximo < modelo.size() && modelo.at(proximo) != QLatin1Char('^')
                         && modelo.at(proximo) != QLatin1Char('~') && modelo.at(proximo) > QLatin1Char(' '))
                ? modelo.at(proximo) : QLatin1Char('_');
        } else if (!emDado && (comandoEm(modelo, i, "FD") || comandoEm(modelo, i, "FV"))) {
            // ^FD or ^FV is copied whole and skipped, so its '^' is not taken by the check below
            // as a command that closes the field.
            inicioComandoDado = saida.size();
            saida += modelo.mid(i, 3);
            emDado = true;
            i += 3;
            continue;
        } else if (!emDado && comandoEm(modelo, i, "FS")) {
            fhAntesDoDado = false;
            indicador = QLatin1Char('_');
        }
        // Any other '^' inside data closes the field, and the '^' is then written directly to the
        // output.
        if (emDado && modelo.at(i) == QLatin1Char('^') && !comandoEm(modelo, i, "FS")) {
            // another command inside field data: the template ends the field there
            fechaDado();
        }
        escreve(QString(modelo.at(i)), false);
        ++i;
    }
    // A template ending inside field data still has its buffered pieces written out.
    if (emDado)
        fechaDado();
    return saida;
}

QStringList tagsRestantes(const QString& texto)
{
    // No '<' or '>' may occur between the brackets, so each match is the innermost "<<...>>";
    // repeated tags are listed once, in order of first appearance.
    static const QRegularExpression tag(QStringLiteral("<<[^<>]*>>"));
    QStringList tags;
    for (auto it = tag.globalMatch(texto); it.hasNext();) {
        const QString t = it.next().captured(0);
        if (!tags.contains(t))
            tags << t;
    }
    return tags;
}

} // namespace etq::labels
