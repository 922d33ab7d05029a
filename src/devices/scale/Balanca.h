#pragma once
// The configurable scale of the generic weighing routine: where the weight and the
// stability character sit in a frame, how many decimals the weight field implies, and
// whether stability comes from the scale's own character or from repeated equal
// readings. It also cuts frames out of the text a TCP scale streams.
#include <QDateTime>
#include <QString>
#include <cstdint>

namespace etq::devices {

class TBalanca {
public:
    TBalanca();

    // Evaluates one frame: updates Peso, PesoEstavel and StringProcessada. A frame
    // that does not parse leaves the previous weight and stability; it never throws.
    void processarString(const QString& frame);

    // Appends text received from a TCP scale and returns the next complete frame (the
    // TamanhoBuffer characters after a start character, 25 when TamanhoBuffer is 0),
    // or an empty text while none is complete.
    QString geraStringLeitura(const QString& recebido);

    // Helpers of processarString, public because the protocol tests check them alone.
    QString CaracterEstabilizacao(const QString& frame) const;  // one character or empty
    float FatorDecimal() const;
    double ExtraiPeso(const QString& frame) const;

    // Properties (the field without its leading F).
    std::int16_t PosicaoCaracterEstabilizacao() const { return FPosicaoCaracterEstabilizacao; }
    void setPosicaoCaracterEstabilizacao(std::int16_t v) { FPosicaoCaracterEstabilizacao = v; }
    QString CaracterPesoEstavel() const { return FCaracterPesoEstavel; }
    void setCaracterPesoEstavel(const QString& v) { FCaracterPesoEstavel = v; }
    std::int16_t PosicaoInicioPeso() const { return FPosicaoInicioPeso; }
    void setPosicaoInicioPeso(std::int16_t v) { FPosicaoInicioPeso = v; }
    std::int16_t TamanhoPeso() const { return FTamanhoPeso; }
    void setTamanhoPeso(std::int16_t v) { FTamanhoPeso = v; }
    std::int16_t CasasDecimaisPeso() const { return FCasasDecimaisPeso; }
    void setCasasDecimaisPeso(std::int16_t v) { FCasasDecimaisPeso = v; }
    std::int16_t UtilizaEstabilizacaoBalanca() const { return FUtilizaEstabilizacaoBalanca; }
    void setUtilizaEstabilizacaoBalanca(std::int16_t v) { FUtilizaEstabilizacaoBalanca = v; }
    std::int16_t QuantidadeVerificacoesPeso() const { return FQuantidadeVerificacoesPeso; }
    void setQuantidadeVerificacoesPeso(std::int16_t v) { FQuantidadeVerificacoesPeso = v; }
    double Peso() const { return FPeso; }
    void setPeso(double v) { FPeso = v; }
    bool PesoEstavel() const { return FPesoEstavel; }
    void setPesoEstavel(bool v) { FPesoEstavel = v; }
    bool StringProcessada() const { return FStringProcessada; }
    void setStringProcessada(bool v) { FStringProcessada = v; }
    bool UtilizaProtocoloPrt1() const { return FUtilizaProtocoloPrt1; }
    void setUtilizaProtocoloPrt1(bool v) { FUtilizaProtocoloPrt1 = v; }
    std::int16_t ProtocoloCapturaPeso() const { return FProtocoloCapturaPeso; }
    void setProtocoloCapturaPeso(std::int16_t v) { FProtocoloCapturaPeso = v; }
    std::int32_t CaracterInicioString() const { return FCaracterInicioString; }
    void setCaracterInicioString(std::int32_t v) { FCaracterInicioString = v; }
    QDateTime UltimaLeituraBalanca() const { return FUltimaLeituraBalanca; }
    void setUltimaLeituraBalanca(const QDateTime& v) { FUltimaLeituraBalanca = v; }
    std::int16_t TamanhoBuffer() const { return FTamanhoBuffer; }
    void setTamanhoBuffer(std::int16_t v) { FTamanhoBuffer = v; }
    std::int16_t FormaEnvioPeso() const { return FFormaEnvioPeso; }
    void setFormaEnvioPeso(std::int16_t v) { FFormaEnvioPeso = v; }
    std::int16_t PosicaoInicioIndicadorPesagem() const { return FPosicaoInicioIndicadorPesagem; }
    void setPosicaoInicioIndicadorPesagem(std::int16_t v) { FPosicaoInicioIndicadorPesagem = v; }
    std::int16_t TamanhoIndicadorPesagem() const { return FTamanhoIndicadorPesagem; }
    void setTamanhoIndicadorPesagem(std::int16_t v) { FTamanhoIndicadorPesagem = v; }

    // Readable for the tests and for the station's diagnostics.
    double PesoAnterior() const { return FPesoAnterior; }
    double PesoAnteriorChecagem() const { return FPesoAnteriorChecagem; }
    bool PesoEstavelAnterior() const { return FPesoEstavelAnterior; }
    const QString& StringSerial() const { return FStringSerial; }

    // How many consecutive frames gave the same weight.
    std::int32_t QuantidadeVezesPesoVerificado = 0;
    // Counter and previous sequence number of the two modes the station never switches
    // on (bracketed protocol, weighing sequence numbers); kept so the object carries
    // every value a scale row can describe.
    std::int32_t QuantidadeChecagemPeso = 0;
    double vSeqPesagemAnterior = 0;

    // The TCP receive buffer never keeps more than this many characters.
    static constexpr int TamanhoMaximoStringSerial = 200;

private:
    void restauraAnterior();

    std::int16_t FPosicaoCaracterEstabilizacao = 0;
    QString FCaracterPesoEstavel;
    std::int16_t FPosicaoInicioPeso = 0;
    std::int16_t FTamanhoPeso = 0;
    std::int16_t FCasasDecimaisPeso = 0;
    std::int16_t FUtilizaEstabilizacaoBalanca = 0;
    std::int16_t FQuantidadeVerificacoesPeso = 0;
    double FPesoAnterior = 0;
    double FPesoAnteriorChecagem = 0;
    double FPeso = 0;
    bool FPesoEstavel = false;
    bool FStringProcessada = false;
    bool FPesoEstavelAnterior = false;
    bool FUtilizaProtocoloPrt1 = false;
    std::int16_t FProtocoloCapturaPeso = 0;
    QString FStringSerial;
    std::int32_t FCaracterInicioString = 0;
    QDateTime FUltimaLeituraBalanca;
    std::int16_t FTamanhoBuffer = 0;
    std::int16_t FFormaEnvioPeso = 0;
    std::int16_t FPosicaoInicioIndicadorPesagem = 0;
    std::int16_t FTamanhoIndicadorPesagem = 0;
};

} // namespace etq::devices
