/*
 * Turns a weight into the exact bytes of each frame layout, and into the weight-file line. Two
 * field formatters do the work: campoInteiro writes digits with implied decimals, and campoDecimal
 * writes a number with its point. quadro() adds each layout's start, status and end bytes around a
 * field, and linhaArquivoPeso() adds the file prefix and CR LF.
 */
#include "QuadrosSimulador.h"

#include <cmath>
#include <cstdio>

namespace etq::scalesim {

namespace {
constexpr char STX = 2;
constexpr char ETX = 3;
} // namespace

bool protocoloDeNome(const QString& nome, Protocolo& protocolo)
{
    // Surrounding spaces and case are ignored; for an unknown name the output is left unchanged.
    const QString n = nome.trimmed().toLower();
    if (n == QLatin1String("generic"))
        protocolo = Protocolo::Generico;
    else if (n == QLatin1String("toledo"))
        protocolo = Protocolo::Toledo;
    else if (n == QLatin1String("lider"))
        protocolo = Protocolo::Lider;
    else if (n == QLatin1String("libratek"))
        protocolo = Protocolo::Libratek;
    else if (n == QLatin1String("digitron"))
        protocolo = Protocolo::Digitron;
    else
        return false;
    return true;
}

QString nomeDoProtocolo(Protocolo protocolo)
{
    switch (protocolo) {
    case Protocolo::Generico: return QStringLiteral("generic");
    case Protocolo::Toledo: return QStringLiteral("toledo");
    case Protocolo::Lider: return QStringLiteral("lider");
    case Protocolo::Libratek: return QStringLiteral("libratek");
    case Protocolo::Digitron: return QStringLiteral("digitron");
    }
    return {};
}

QByteArray campoInteiro(double peso, int largura, int decimais)
{
    if (largura <= 0)
        return {};
    const bool negativo = peso < 0;
    // The minus sign takes one of the field's characters. Example: 12.345 with width 7 and 3
    // decimals gives "0012345", and -1.5 gives "-001500".
    const int digitos = negativo ? largura - 1 : largura;
    double escalado = std::round(std::fabs(peso) * std::pow(10.0, decimais));
    const double maximo = std::pow(10.0, digitos) - 1;
    // Written as a negated comparison so that NaN, which fails every comparison, is also clamped
    // to the maximum. For example, 1000 kg in 6 digits with 3 decimals would be 1000000, which is
    // shown as "999999".
    if (!(escalado <= maximo))
        escalado = maximo;
    QByteArray texto = QByteArray::number(qulonglong(escalado));
    // A negative weight in a field of width 1 leaves no digits, so the field is just "-".
    if (digitos <= 0)
        texto.clear();
    // Passing true truncates as well as pads, so the text is always exactly digitos characters.
    texto = texto.rightJustified(digitos, '0', true);
    return negativo ? '-' + texto : texto;
}

QByteArray campoDecimal(double peso, int largura)
{
    char buffer[64];
    // Width 8 allows 9999.999; a negative value allows 999.999, since the sign takes a character.
    // Example: 12.345 gives "0012.345".
    double limite = std::pow(10.0, largura - 4) - 0.001;   // the digits left of ".xxx"
    if (peso < 0)
        limite = std::pow(10.0, largura - 5) - 0.001;
    if (std::fabs(peso) > limite)
        peso = peso < 0 ? -limite : limite;
    std::snprintf(buffer, sizeof buffer, "%0*.3f", largura, peso);
    return QByteArray(buffer).right(largura);
}

QByteArray quadro(Protocolo protocolo, double peso, bool estavel, const LayoutGenerico& g)
{
    QByteArray q;
    switch (protocolo) {
    case Protocolo::Generico:
        if (g.inicio > 0)
            q += char(g.inicio);
        q += estavel ? g.estavel : g.oscilando;
        q += campoInteiro(peso, g.largura, g.decimais);
        if (g.fim > 0)
            q += char(g.fim);
        break;
    case Protocolo::Toledo:
        q += STX;
        q += '0';
        q += estavel ? 'E' : 'O';
        q += ' ';
        q += campoInteiro(peso, 6, 3);
        q += ETX;
        break;
    case Protocolo::Lider:
        q += STX;
        q += campoDecimal(peso, 8);
        q += estavel ? 'E' : 'I';
        q += ETX;
        break;
    case Protocolo::Libratek:
        q += STX;
        q += estavel ? 'E' : 'M';
        q += ",GS,";
        q += QByteArray(13, ' ');
        q += campoDecimal(peso, 7);
        q += ETX;
        break;
    case Protocolo::Digitron:
        q += STX;
        q += estavel ? 'E' : 'M';
        q += campoInteiro(peso, 6, 3);
        q += ETX;
        break;
    }
    return q;
}

QByteArray linhaArquivoPeso(Protocolo protocolo, double peso)
{
    // The Toledo line has 2 implied decimals, so 12.34 gives "PL:001234"; every other protocol
    // writes "0012.340" for the same weight.
    if (protocolo == Protocolo::Toledo)
        return "PL:" + campoInteiro(peso, 6, 2) + "\r\n";
    return campoDecimal(peso, 8) + "\r\n";
}

} // namespace etq::scalesim
