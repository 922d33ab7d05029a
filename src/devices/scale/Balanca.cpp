/*
 * Implements TBalanca's reading of a configured scale: geraStringLeitura cuts fixed-length frames
 * out of streamed text, and processarString turns one frame into a weight and a stability flag.
 * ExtraiPeso and CaracterEstabilizacao read their configured positions from a frame with its line
 * breaks removed. processarString compares each weight with the previous one to count equal
 * readings, and it keeps the previous weight and stability to restore them whenever a frame is
 * short or evaluation throws.
 */
#include "devices/scale/Balanca.h"

#include "devices/Rotinas.h"
#include "devices/scale/TextoBalanca.h"

#include <cmath>
#include <limits>

namespace etq::devices {

using namespace balanca;

namespace {

// Positions in the settings count only the visible characters, so every CR and LF is removed,
// wherever it appears in the frame.
QString semQuebrasDeLinha(const QString& frame)
{
    QString out = frame;
    out.remove(QLatin1Char('\r'));
    out.remove(QLatin1Char('\n'));
    return out;
}

// Removes only the first occurrence, so ExtraiPeso drops one comma and one dot and leaves any
// further ones for the check that follows.
void removePrimeiro(QString& text, QChar c)
{
    const qsizetype i = text.indexOf(c);
    if (i >= 0)
        text.remove(i, 1);
}

} // namespace

TBalanca::TBalanca() = default;

QString TBalanca::CaracterEstabilizacao(const QString& frame) const
{
    return copia(semQuebrasDeLinha(frame), FPosicaoCaracterEstabilizacao, 1);
}

float TBalanca::FatorDecimal() const
{
    return potenciaDezSimples(FCasasDecimaisPeso);
}

double TBalanca::ExtraiPeso(const QString& frame) const
{
    // The first comma and the first dot are dropped before the check, so a field such as "0012,50"
    // becomes "001250" and is then divided by FatorDecimal.
    QString w = copia(semQuebrasDeLinha(frame), FPosicaoInicioPeso, FTamanhoPeso);
    removePrimeiro(w, QLatin1Char(','));
    removePrimeiro(w, QLatin1Char('.'));

    // Digits only, allowing one decimal point and blanks: a sign or any other mark
    // rejects the field.
    QString teste = w;
    removePrimeiro(teste, QLatin1Char('.'));
    teste.remove(QLatin1Char(' '));
    if (teste != SomenteNumeros(w))
        return FPesoAnterior;

    double valor = 0;
    // Like the character check above, a failed conversion returns the previous weight, which
    // processarString then counts as another equal reading.
    if (!converteReal(w, valor))
        return FPesoAnterior;
    const double peso = valor / double(FatorDecimal());
    // A decimals setting far outside any scale's range makes the factor 0 or infinite.
    return std::isfinite(peso) ? peso : FPesoAnterior;
}

void TBalanca::restauraAnterior()
{
    FPeso = FPesoAnterior;
    FPesoEstavel = FPesoEstavelAnterior;
}

void TBalanca::processarString(const QString& frameRecebido)
{
    FStringProcessada = false;
    try {
        QString frame = frameRecebido;
        const int n = FTamanhoBuffer;
        // A TamanhoBuffer of zero or less turns off both the truncation and the short-frame check;
        // a frame shorter than a positive size restores the previous values and leaves
        // StringProcessada false.
        if (n >= 1 && frame.size() > n)
            frame.truncate(n);
        if (n > 0 && frame.size() < n) {
            restauraAnterior();
            return;
        }

        FPeso = ExtraiPeso(frame);
        if (FPeso == FPesoAnterior) {
            if (QuantidadeVezesPesoVerificado < std::numeric_limits<std::int32_t>::max())
                ++QuantidadeVezesPesoVerificado;
        } else {
            QuantidadeVezesPesoVerificado = 0;
        }

        const QString caracter = CaracterEstabilizacao(frame);
        // Mode 1 trusts the scale's stability character; mode 0 needs QuantidadeVerificacoesPeso
        // equal readings in a row; any other mode value, or mode 1 without that character, is
        // unstable.
        if (FUtilizaEstabilizacaoBalanca == 1 && !caracter.isEmpty() && caracter == FCaracterPesoEstavel)
            FPesoEstavel = true;
        else
            FPesoEstavel = FUtilizaEstabilizacaoBalanca == 0
                           && QuantidadeVezesPesoVerificado >= FQuantidadeVerificacoesPeso;
        // With mode 0 and zero verifications the count test above always passes, so this makes the
        // weight unstable instead.
        if (FQuantidadeVerificacoesPeso == 0 && FUtilizaEstabilizacaoBalanca == 0)
            FPesoEstavel = false;
        // A command-driven scale answers only when asked, with the weight to record.
        if (FUtilizaProtocoloPrt1)
            FPesoEstavel = true;

        // Only a fully evaluated frame becomes the baseline for later rollbacks and for the
        // equal-reading count.
        FPesoAnterior = FPeso;
        FPesoEstavelAnterior = FPesoEstavel;
        FStringProcessada = true;
    } catch (const std::exception&) {
        restauraAnterior();
    }
}

QString TBalanca::geraStringLeitura(const QString& recebido)
{
    try {
        FStringSerial += recebido;
        const int tamanho = FTamanhoBuffer == 0 ? 25 : FTamanhoBuffer;
        if (FStringSerial.size() < tamanho)
            return {};

        qsizetype inicio = -1;
        for (qsizetype i = 0; i < FStringSerial.size(); ++i)
            if (int(FStringSerial.at(i).unicode()) == FCaracterInicioString) {
                inicio = i;
                break;
            }
        if (inicio < 0) {
            // No frame can begin in text without a start character: keeping it would
            // only let the buffer grow while a scale talks in the wrong layout.
            FStringSerial.clear();
            return {};
        }
        // Example with tamanho 10: a buffer of "ab", the start character and 7 more characters has
        // only 7 after the start, so "ab" is dropped and the start waits for more text.
        if (FStringSerial.size() - (inicio + 1) < tamanho) {
            FStringSerial.remove(0, inicio);
            return {};
        }

        // The frame begins just past the start character; the start and the frame are consumed,
        // and any text after them stays for the next call.
        const QString frame = copia(FStringSerial, int(inicio) + 2, tamanho);
        const qsizetype consumidos = inicio + 1 + tamanho;
        if (consumidos > 0)
            FStringSerial.remove(0, consumidos);
        if (FStringSerial.size() > TamanhoMaximoStringSerial)
            FStringSerial = FStringSerial.right(TamanhoMaximoStringSerial);
        return frame;
    } catch (const std::exception&) {
        FStringSerial.clear();
        return {};
    }
}

} // namespace etq::devices
