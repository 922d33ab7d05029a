#include "labels/job/MascaraNumero.h"

#include <QStringList>

#include <cmath>

namespace etq::labels {

namespace {

// A mask split into what comes before, between and after its digit places.
struct Mascara {
    QString inteira;      // integer part: '0', '#', ',' and literals, in order
    QString fracao;       // after the decimal point: '0', '#' and literals
    bool temPonto = false;
};

Mascara analisa(const QString& texto)
{
    Mascara m;
    QString* destino = &m.inteira;
    for (int i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c == u';')
            break;
        if (c == u'"' || c == u'\'') {
            // Literal text: kept as it stands, each character marked so it is never a digit.
            const int fim = texto.indexOf(c, i + 1);
            const QString literal = texto.mid(i + 1, fim < 0 ? -1 : fim - i - 1);
            for (QChar l : literal) {
                destino->append(QChar(0x1));
                destino->append(l);
            }
            if (fim < 0)
                break;
            i = fim;
            continue;
        }
        if (c == u'.' && !m.temPonto) {
            m.temPonto = true;
            destino = &m.fracao;
            continue;
        }
        destino->append(c);
    }
    return m;
}

bool digito(QChar c) { return c == u'0' || c == u'#'; }

} // namespace

QString formataNumero(double valor, const QString& mascara)
{
    const Mascara m = analisa(mascara);

    // Digit places of the fraction decide the rounding.
    int casas = 0;
    int casasObrigatorias = 0;
    for (int i = 0; i < m.fracao.size(); ++i) {
        if (i > 0 && m.fracao.at(i - 1) == QChar(0x1))
            continue;
        if (digito(m.fracao.at(i))) {
            ++casas;
            if (m.fracao.at(i) == u'0')
                casasObrigatorias = casas;
        }
    }
    const double escala = std::pow(10.0, casas);
    const double arredondado = std::round(std::fabs(valor) * escala) / escala;   // half away from zero
    const bool negativo = valor < 0 && arredondado != 0;

    QString digitos = QString::number(arredondado, 'f', casas);
    QString inteiros = digitos.section(u'.', 0, 0);
    QString fracao = casas > 0 ? digitos.section(u'.', 1, 1) : QString();
    // Optional places drop trailing zeros beyond the forced ones.
    while (fracao.size() > casasObrigatorias && fracao.endsWith(u'0'))
        fracao.chop(1);

    // Integer places: zeros are forced, a lone zero integer part disappears under '#'.
    int obrigatorios = 0;
    bool milhares = false;
    int lugares = 0;
    for (int i = 0; i < m.inteira.size(); ++i) {
        if (i > 0 && m.inteira.at(i - 1) == QChar(0x1))
            continue;
        const QChar c = m.inteira.at(i);
        if (c == u',')
            milhares = true;
        else if (digito(c)) {
            ++lugares;
            if (c == u'0' || obrigatorios > 0)
                ++obrigatorios;
        }
    }
    if (inteiros == QStringLiteral("0") && obrigatorios == 0)
        inteiros.clear();
    while (inteiros.size() < obrigatorios)
        inteiros.prepend(u'0');
    if (milhares) {
        for (int pos = inteiros.size() - 3; pos > 0; pos -= 3)
            inteiros.insert(pos, u',');
    }

    // Integer part: digits fill the places from the right; digits left over go to the
    // leftmost place; literals stay where the mask has them.
    QString parteInteira;
    if (lugares == 0) {
        for (int i = 0; i < m.inteira.size(); ++i)
            if (m.inteira.at(i) != QChar(0x1) && m.inteira.at(i) != u',')
                parteInteira.append(m.inteira.at(i));
        parteInteira = inteiros + parteInteira;
    } else {
        int resto = inteiros.size();
        int lugaresRestantes = lugares;
        QString invertido;
        for (int i = m.inteira.size() - 1; i >= 0; --i) {
            const QChar c = m.inteira.at(i);
            const bool literal = i > 0 && m.inteira.at(i - 1) == QChar(0x1);
            if (c == QChar(0x1))
                continue;
            if (literal || (!digito(c) && c != u',')) {
                invertido.prepend(c);
                continue;
            }
            if (c == u',')
                continue;
            --lugaresRestantes;
            if (lugaresRestantes == 0) {
                invertido.prepend(inteiros.left(resto));
                resto = 0;
            } else if (resto > 0) {
                invertido.prepend(inteiros.at(resto - 1));
                --resto;
            }
        }
        parteInteira = invertido;
    }

    QString parteFracao;
    if (m.temPonto) {
        int usados = 0;
        for (int i = 0; i < m.fracao.size(); ++i) {
            const QChar c = m.fracao.at(i);
            if (c == QChar(0x1))
                continue;
            const bool literal = i > 0 && m.fracao.at(i - 1) == QChar(0x1);
            if (!literal && digito(c)) {
                if (usados < fracao.size())
                    parteFracao.append(fracao.at(usados));
                ++usados;
            } else {
                parteFracao.append(c);
            }
        }
        if (!fracao.isEmpty())
            parteFracao.prepend(u'.');
    }
    return (negativo ? QStringLiteral("-") : QString()) + parteInteira + parteFracao;
}

} // namespace etq::labels
