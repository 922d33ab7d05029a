/*
 * Turns data from a scale into the weights the label station shows and confirms. Packets from a
 * PacoteDados framer and bytes from a TCP socket both reach despacha, which picks the generic
 * TBalanca routine or one of the fixed Lider, Toledo, LibraTek and Digitron layouts. Each routine
 * shows gross and net weight through pesoExibidoAlterado, keeps recent readings in nPeso1 to
 * npeso4, and switches the confirm light and button. Nova_Pesagem is shared by all of them: it
 * arms when the load leaves the scale and is cleared by ConfirmouPesagem or by habilita under
 * automatic weighing. While B_Liga is on, a second timer polls a weight file; the first timer
 * reports whether the scale is connected.
 */
#include "devices/scale/LeituraBalanca.h"

#include "devices/PacoteDados.h"
#include "devices/Rotinas.h"
#include "devices/scale/TextoBalanca.h"
#include "session/Abort.h"
#include "session/Operator.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSerialPort>
#include <QTcpSocket>
#include <QThread>

#include <cmath>

namespace etq::devices {

using namespace balanca;

namespace {

// A start, end or moving character given by its code; a code no character has
// matches nothing.
QString caracterDeCodigo(int codigo)
{
    // A QChar holds a single UTF-16 unit, so negative codes and codes above 0xFFFF give an empty
    // text rather than a truncated character.
    if (codigo < 0 || codigo > 0xFFFF)
        return {};
    return QString(QChar(char16_t(codigo)));
}

bool pesoValido(const QString& texto, double& v)
{
    return converteReal(apara(texto), v);
}

} // namespace

LeituraBalanca::LeituraBalanca(ContextoBalanca& contexto, QObject* parent)
    : QObject(parent), ctx_(contexto)
{
    // The status timer runs from construction; timer2_ waits for Liga, so the weight file is
    // polled only while B_Liga is on.
    timer1_.setInterval(500);
    connect(&timer1_, &QTimer::timeout, this, [this] { Timer1Timer(); });
    timer1_.start();
    timer2_.setInterval(500);
    connect(&timer2_, &QTimer::timeout, this, [this] { Timer2Timer(); });
}

LeituraBalanca::~LeituraBalanca() = default;

void LeituraBalanca::ConfiguraObjetoBalanca()
{
    // processarString reads only the copies made here, so changed device settings reach the
    // generic routine once this runs again; values beyond the 16-bit range do not survive the
    // casts.
    const TParametrizacaoPeriferico& p = parametroPeriferico;
    // The scale object keeps 16-bit settings, as the scale rows were always read.
    objBalanca.setPosicaoCaracterEstabilizacao(std::int16_t(p.PosicoesInicioEstab));
    objBalanca.setCaracterPesoEstavel(p.CaracterEstab);
    objBalanca.setPosicaoInicioPeso(std::int16_t(p.PosicoesInicioPeso));
    objBalanca.setTamanhoPeso(std::int16_t(p.TamanhoString));
    objBalanca.setCasasDecimaisPeso(std::int16_t(p.NumeroDecimais));
    objBalanca.setUtilizaEstabilizacaoBalanca(std::int16_t(p.UtilizaEstabilizacaoBalanca));
    objBalanca.setQuantidadeVerificacoesPeso(std::int16_t(p.QuantidadeVerificacaoPeso));
    objBalanca.setUtilizaProtocoloPrt1(p.protocoloBalancaPrix == 1);
    objBalanca.setTamanhoBuffer(std::int16_t(p.TamanhoBuffer));
    objBalanca.setCaracterInicioString(p.CaracterInicio);
}

// ---------------------------------------------------------------------------------
// Incoming data

void LeituraBalanca::anexaPacoteDados(PacoteDados* framer)
{
    // Detaching first keeps at most one packet connection; a null framer just leaves the reader
    // detached.
    desanexaPacoteDados();
    framer_ = framer;
    if (framer)
        conexaoPacote_ = connect(framer, &PacoteDados::pacote, this,
                                 [this](const QString& p) { recebePacote(p); });
}

PacoteDados* LeituraBalanca::pacoteDados() const
{
    return framer_;
}

QTcpSocket* LeituraBalanca::socket() const
{
    return socket_;
}

void LeituraBalanca::desanexaPacoteDados()
{
    // Disconnecting a connection that was never made does nothing, so this is harmless on the
    // first attach.
    disconnect(conexaoPacote_);
    framer_ = nullptr;
}

void LeituraBalanca::anexaSocket(QTcpSocket* socket)
{
    // The old socket's connection is dropped first; a null socket leaves recebeSocket returning at
    // once.
    disconnect(conexaoSocket_);
    socket_ = socket;
    // Socket errors raise nothing: the connection light and the reconnection on the
    // next production start are the operator's only news of a lost scale.
    if (socket)
        conexaoSocket_ = connect(socket, &QIODevice::readyRead, this, [this] { recebeSocket(); });
}

template <typename F>
void LeituraBalanca::protegido(F&& f)
{
    try {
        f();
    } catch (const session::SilentAbort&) {
        // Already reported to the operator.
    } catch (const std::exception& e) {
        emit erroInesperado(QString::fromLocal8Bit(e.what()));
    }
}

void LeituraBalanca::recebePacote(const QString& pacote)
{
    protegido([&] { ComDataPacketBalancaPacket(pacote); });
}

void LeituraBalanca::recebeSocket()
{
    if (!socket_)
        return;
    const QByteArray dados = socket_->readAll();
    protegido([&] { ssClientBalancaRead(dados); });
}

void LeituraBalanca::despacha(const QString& frame)
{
    // Routine "G" uses the generic TBalanca layout whatever the model; otherwise the trimmed,
    // upper-cased model name picks a fixed routine, and an unknown name drops the frame.
    if (parametroPeriferico.TipoRotinaBalanca == QLatin1String("G")) {
        LeituraGenerica(frame);
        return;
    }
    const QString modelo = apara(NOME_MODELO_BALANCA).toUpper();
    if (modelo == QLatin1String("LIDER"))
        LeituraLider(frame);
    else if (modelo == QLatin1String("TOLEDO"))
        LeituraToledo(frame);
    else if (modelo == QLatin1String("LIBRATEK"))
        LeituraLibraTek(frame);
    else if (modelo == QLatin1String("DIGITRON"))
        LeituraDigitron(frame);
}

// While the standard weight is chosen or a weight file is configured, packets are ignored
// entirely, including the command-driven confirmation below.
void LeituraBalanca::ComDataPacketBalancaPacket(const QString& pacote)
{
    // Weights are always read with "." as the decimal separator here, so the station's
    // separators need no adjusting before a packet is read.
    if (ctx_.pesoPadrao() || !ctx_.arquivo_balanca().isEmpty())
        return;
    // The confirmation below is emitted after despacha whatever the routine did, even when it
    // returned because weighing is not active.
    despacha(pacote);
    // A command-driven scale answered the read command: complete that weighing.
    if (parametroPeriferico.protocoloBalancaPrix == 1)
        emit confirmaPesagem(OrigemConfirmacao::PacoteBalanca);
}

void LeituraBalanca::ssClientBalancaRead(const QByteArray& recebido)
{
    // Text read while the scale is ignored is dropped with it, so that no stale weight
    // is replayed when the scale counts again.
    if (ctx_.pesoPadrao() || !ctx_.arquivo_balanca().isEmpty())
        return;
    // The time is recorded before framing, so even a partial frame counts as contact with the
    // scale.
    objBalanca.setUltimaLeituraBalanca(QDateTime::currentDateTime());
    const QString frame = objBalanca.geraStringLeitura(QString::fromLatin1(recebido));
    if (!apara(frame).isEmpty())
        despacha(frame);
}

// ---------------------------------------------------------------------------------
// Shared steps of the routines

void LeituraBalanca::setLblPesoBruto(const QString& texto)
{
    // Both setters and mostraPeso emit only on a change, and always send the two texts together.
    if (texto == pesoBruto_)
        return;
    pesoBruto_ = texto;
    emit pesoExibidoAlterado(pesoBruto_, pesoLiq_);
}

void LeituraBalanca::setLblPesoLiq(const QString& texto)
{
    if (texto == pesoLiq_)
        return;
    pesoLiq_ = texto;
    emit pesoExibidoAlterado(pesoBruto_, pesoLiq_);
}

void LeituraBalanca::setLedConfirma(bool ligado)
{
    // The light and the button are reported together through confirmacaoAlterada, each only when
    // it changes.
    if (ligado == ledConfirma_)
        return;
    ledConfirma_ = ligado;
    emit confirmacaoAlterada(ledConfirma_, botaoConfirma_);
}

void LeituraBalanca::setBitBtn3Habilitado(bool habilitado)
{
    if (habilitado == botaoConfirma_)
        return;
    botaoConfirma_ = habilitado;
    emit confirmacaoAlterada(ledConfirma_, botaoConfirma_);
}

void LeituraBalanca::mostraPeso(double v, int digitosInteiros)
{
    // Net is the reading minus the total tare; with plastic packaging the gross shown is net plus
    // the aggregated tare, for example 10 - 0.5 + 0.2 = 9.7, otherwise the raw reading.
    const double liquido = v - ctx_.p_tara();
    const double bruto = ctx_.vUtilizaEmbalagemPlastica() == 1 ? v - ctx_.p_tara() + ctx_.taraAgregada() : v;
    // Peso_Gravar is updated even when the shown texts do not change.
    Peso_Gravar = liquido;
    const QString b = formataPeso(bruto, digitosInteiros);
    const QString l = formataPeso(liquido, digitosInteiros);
    if (b == pesoBruto_ && l == pesoLiq_)
        return;
    pesoBruto_ = b;
    pesoLiq_ = l;
    emit pesoExibidoAlterado(pesoBruto_, pesoLiq_);
}

void LeituraBalanca::habilita()
{
    setLedConfirma(true);
    setBitBtn3Habilitado(true);
    // Under automatic weighing Nova_Pesagem is cleared before confirming, so the same load cannot
    // confirm again until the scale reads empty and rearms.
    if (ctx_.pesagemAutomatica()) {
        Nova_Pesagem = false;
        ConfirmaPesagemAutomatica();
    }
}

void LeituraBalanca::desabilita()
{
    setLedConfirma(false);
    setBitBtn3Habilitado(false);
}

double LeituraBalanca::limitePeso() const
{
    // A closed product query has no limit; the routines then see an empty limit
    // instead of failing in the middle of a reading.
    return ctx_.produtoAberto() ? ctx_.limite_peso() : 0.0;
}

void LeituraBalanca::testeArmar(double v)
{
    if (Nova_Pesagem)
        return;
    // Arms a new weighing when the scale reads zero, or when limits are enforced and the reading
    // is below the product's limit, that is, when the load is gone.
    if (v == 0 || (limitePeso() > v && ctx_.validaPesoMinimoMaximo()))
        Nova_Pesagem = true;
}

void LeituraBalanca::rearma()
{
    // The distinct values 1, 2 and 3 make the equality tests fail until real readings replace
    // them.
    Nova_Pesagem = true;
    contador2 = 0;
    nPeso1 = 1;
    nPeso2 = 2;
    nPeso3 = 3;
}

void LeituraBalanca::contaSerieDeDois(double v)
{
    // Readings fill nPeso1 and nPeso2 in turns: for 5.0, 5.1, 5.1 the pair is 5.0/5.1 after two
    // readings, and the third reading overwrites nPeso1 with 5.1, making the pair equal.
    ++contador2;
    if (contador2 == 1)
        nPeso1 = v;
    if (contador2 >= 2) {
        nPeso2 = v;
        contador2 = 0;
    }
}

void LeituraBalanca::confirmaSeDuasIguais(double v)
{
    // A new weighing of the fixed layouts may be confirmed once two readings in a row are
    // equal, unless the weight limits are checked and the net weight is 1 kg or less.
    const double liquido = v - ctx_.p_tara();
    // Example: with a tare of 0.3 and a reading of 1.2 the net is 0.9, so when limits are enforced
    // the weighing stays disabled even if both readings match.
    if (Nova_Pesagem && !(liquido <= 1 && ctx_.validaPesoMinimoMaximo()) && nPeso1 > 0 && nPeso1 == nPeso2)
        habilita();
    else
        desabilita();
}

bool LeituraBalanca::produtoSelecionado() const
{
    const QString d = ctx_.descricaoProduto();
    return !d.isEmpty() && d != QLatin1String("-");
}

bool LeituraBalanca::valorEscalado(const QString& campo, double& v) const
{
    double bruto = 0;
    if (!pesoValido(campo, bruto))
        return false;
    // With serial devices the configured decimals give the divisor, otherwise it is 100: "001250"
    // then becomes 12.5. The finiteness test rejects a zero or infinite divisor.
    const double fator = PossuiDispositivosSeriais(parametroPeriferico) ? double(potenciaDezSimples(parametroPeriferico.NumeroDecimais)) : 100.0;
    const double escalado = bruto / fator;
    if (!std::isfinite(escalado))
        return false;
    v = escalado;
    return true;
}

// ---------------------------------------------------------------------------------
// Generic routine

void LeituraBalanca::LeituraGenerica(const QString& frame)
{
    if (!ctx_.pesagemAtiva())
        return;
    try {
        // Blocks the thread running this slot for TempoEspera milliseconds before each frame.
        if (parametroPeriferico.TempoEspera > 0)
            QThread::msleep(unsigned(parametroPeriferico.TempoEspera));
        objBalanca.processarString(frame);

        const double w = objBalanca.Peso();
        const double liquido = w - ctx_.p_tara();
        // In the stable branch only a positive weight raises pending messages and may enable
        // confirmation; with limits enforced, a net of zero or less keeps it disabled.
        if (objBalanca.PesoEstavel()) {
            mostraPeso(w);
            if (w > 0) {
                emit mensagensPendentes();
                if (!Nova_Pesagem || (liquido <= 0 && ctx_.validaPesoMinimoMaximo()))
                    desabilita();
                else
                    habilita();
            }
        } else {
            desabilita();
            mostraPeso(w);
            emit mensagensPendentes();
            // An unstable reading rearms when the scale is empty, the product query is closed, or
            // the weight is at or below the product's limit.
            if (!Nova_Pesagem && (w == 0 || !ctx_.produtoAberto() || ctx_.limite_peso() >= w))
                Nova_Pesagem = true;
        }
    } catch (const session::SilentAbort&) {
        // SilentAbort is passed on for protegido to drop; any other error is shown to the operator
        // and the next frame is read normally.
        throw;
    } catch (const std::exception& e) {
        session::Message m;
        m.text = QStringLiteral("Erro na Rotina de Pesagem Genérica. Erro:") + QString::fromLocal8Bit(e.what());
        m.icon = session::MessageIcon::Error;
        session::askOperator(m);
    }
}

// ---------------------------------------------------------------------------------
// Fixed routines

void LeituraBalanca::LeituraToledo(const QString& f)
{
    if (!ctx_.pesagemAtiva())
        return;
    // Without a product the series is zeroed, so a reading taken before the product was chosen
    // never counts toward confirmation.
    if (!produtoSelecionado()) {
        nPeso1 = nPeso2 = nPeso3 = 0;
        return;
    }
    const int s = posicao(caracterDeCodigo(parametroPeriferico.CaracterInicio), f);
    const int e = posicao(caracterDeCodigo(parametroPeriferico.CaracterFim), f);
    // When the end character does not follow the start character, Linha is empty and the stable
    // branch below is skipped.
    Linha = e > s ? copia(f, s + 2, e - s - 2) : QString();

    double v = 0;
    // A moving character means the load is settling: confirmation is disabled and the six
    // characters after it are shown and may rearm the weighing.
    if (const int c = posicao(parametroPeriferico.CaracterOsc, Linha); c > 0) {
        desabilita();
        const QString campo = copia(Linha, c + 2, 6);
        if (valorEscalado(campo, v)) {
            mostraPeso(v);
            emit mensagensPendentes();
            testeArmar(v);
        }
    }
    if (const int d = posicao(parametroPeriferico.CaracterEstab, Linha); !Linha.isEmpty() && d > 0) {
        const QString campo = copia(Linha, d + 2, 6);
        if (valorEscalado(campo, v) && (v == 0 || (limitePeso() > v && ctx_.validaPesoMinimoMaximo())))
            rearma();
        // The weight is shown and counted only when all six characters were present; a
        // non-positive weight returns with the confirmation state unchanged.
        if (campo.size() == 6) {
            mostraPeso(v);
            if (v <= 0)
                return;
            contaSerieDeDois(v);
            confirmaSeDuasIguais(v);
        }
    }
    Linha.clear();
}

void LeituraBalanca::LeituraLibraTek(const QString& f)
{
    if (!ctx_.pesagemAtiva())
        return;
    if (!produtoSelecionado()) {
        nPeso1 = nPeso2 = nPeso3 = 0;
        return;
    }
    const int s = posicao(caracterDeCodigo(parametroPeriferico.CaracterInicio), f);
    const int e = posicao(caracterDeCodigo(parametroPeriferico.CaracterFim), f);
    Linha = e > s ? copia(f, s + 1, e - 2) : QString();

    // Only a line of exactly 25 characters that holds the stable character is read; the weight is
    // the seven characters from position 19.
    if (Linha.size() == 25 && posicao(parametroPeriferico.CaracterEstab, Linha) > 0) {
        const QString campo = copia(Linha, 19, 7);
        double v = 0;
        double numero = 0;
        if (pesoValido(campo, numero)) {
            // This layout carries the weight in kilograms already.
            v = PossuiDispositivosSeriais(parametroPeriferico) ? numero : 0.0;
            if (v == 0 || (limitePeso() > v && ctx_.validaPesoMinimoMaximo()))
                rearma();
        }
        if (campo.size() == 7) {
            mostraPeso(v);
            if (v <= 0)
                return;
            contaSerieDeDois(v);
            emit mensagensPendentes();
            confirmaSeDuasIguais(v);
        }
    }
    Linha.clear();
}

void LeituraBalanca::LeituraDigitron(const QString& f)
{
    if (!ctx_.pesagemAtiva())
        return;
    if (!produtoSelecionado()) {
        nPeso1 = nPeso2 = nPeso3 = 0;
        return;
    }
    const int s = posicao(caracterDeCodigo(parametroPeriferico.CaracterInicio), f);
    const int e = posicao(caracterDeCodigo(parametroPeriferico.CaracterFim), f);
    // A packet without its start or end character leaves the previous line in force.
    if (e > s)
        Linha = copia(f, s, e - 1);

    const QString& estavel = parametroPeriferico.CaracterEstab;
    const int inicioPeso = parametroPeriferico.PosicoesInicioPeso;
    const int tamanho = parametroPeriferico.TamanhoString;
    double v = 0;
    // This test looks only at the configured position, while the next one looks anywhere in Linha,
    // so a single line can run through both branches.
    if (copia(Linha, parametroPeriferico.PosicoesInicioEstab, 1) != estavel) {
        const QString campo = SomenteNumeros(copia(Linha, inicioPeso, tamanho));
        desabilita();
        if (valorEscalado(campo, v)) {
            mostraPeso(v);
            emit mensagensPendentes();
            testeArmar(v);
        }
    }
    if (posicao(estavel, Linha) > 0) {
        const QString bruto = copia(Linha, inicioPeso, tamanho);
        const QString campo = SomenteNumeros(bruto);
        if (valorEscalado(campo, v) && (v == 0 || (limitePeso() > v && ctx_.validaPesoMinimoMaximo())))
            rearma();
        // The weight is shown only when the whole field was present and held at least one digit.
        if (bruto.size() == tamanho && !campo.isEmpty()) {
            mostraPeso(v);
            if (v <= 0)
                return;
            contaSerieDeDois(v);
            emit mensagensPendentes();
            confirmaSeDuasIguais(v);
        }
    }
}

void LeituraBalanca::LeituraLider(const QString& f)
{
    if (!ctx_.pesagemAtiva())
        return;
    QString inicio, fim, oscilando;
    // Without serial devices this layout uses STX and ETX as delimiters and "I" as the moving
    // status.
    if (PossuiDispositivosSeriais(parametroPeriferico)) {
        inicio = caracterDeCodigo(parametroPeriferico.CaracterInicio);
        fim = caracterDeCodigo(parametroPeriferico.CaracterFim);
        oscilando = parametroPeriferico.CaracterOsc;
    } else {
        inicio = QStringLiteral("\x02");
        fim = QStringLiteral("\x03");
        oscilando = QStringLiteral("I");
    }
    const QString r = RetornaValor(inicio, fim, f);
    if (r.isEmpty())
        return;
    // The last character of the delimited text is the status and the rest is the weight, shown
    // with three integer digits.
    const QString status = r.right(1);
    const QString texto = r.left(r.size() - 1);
    double v = 0;
    if (apara(texto).isEmpty() || !pesoValido(texto, v))
        return;

    mostraPeso(v, 3);
    emit mensagensPendentes();
    testeArmar(v);

    if (!ctx_.produtoAberto() || status == oscilando) {
        desabilita();
        return;
    }
    // The first reading after the switch went on counts only when the scale was empty.
    if (ligou == 1) {
        if (limitePeso() >= v)
            ligou = 0;
        else
            v = 0;
    }
    // Below the limit the four-reading series restarts with distinct values; otherwise readings
    // fill nPeso1 to npeso4 in turn, and four equal readings such as 7, 7, 7, 7 enable
    // confirmation if Nova_Pesagem is armed.
    if (limitePeso() > v && ctx_.validaPesoMinimoMaximo()) {
        desabilita();
        habilita_botao = 0;
        contador1 = 0;
        nPeso1 = 1;
        nPeso2 = 2;
        nPeso3 = 3;
        npeso4 = 4;
    } else {
        ++contador1;
        switch (contador1) {
        case 1: nPeso1 = v; break;
        case 2: nPeso2 = v; break;
        case 3: nPeso3 = v; break;
        case 4: npeso4 = v; break;
        default: break;
        }
        if (contador1 >= 4)
            contador1 = 0;
    }
    if (Nova_Pesagem && nPeso1 > 0 && nPeso1 == nPeso2 && nPeso2 == nPeso3 && nPeso3 == npeso4) {
        habilita_botao = 1;
        habilita();
    } else {
        habilita_botao = 0;
        desabilita();
    }
    Linha.clear();
}

// ---------------------------------------------------------------------------------
// Weight file and automatic weighing

void LeituraBalanca::apagaArquivoPeso(int tentativas) const
{
    const QString arquivo = ctx_.arquivo_balanca();
    if (arquivo.isEmpty())
        return;
    // Tries at most tentativas times and stops as soon as the file is gone; a failed removal is
    // not reported.
    for (int i = 0; i < tentativas && QFileInfo::exists(arquivo); ++i)
        QFile::remove(arquivo);
}

void LeituraBalanca::Timer2Timer()
{
    try {
        const QString arquivo = ctx_.arquivo_balanca();
        // Nothing is read until a product code is typed and the configured weight file exists as a
        // regular file.
        if (ctx_.codigoProduto().isEmpty() || arquivo.isEmpty() || !QFileInfo(arquivo).isFile())
            return;

        QFile file(arquivo);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("weight file cannot be read");
        // Only the first characters of the first line carry the weight.
        QString linha = QString::fromLatin1(file.readLine(4096));
        file.close();
        while (linha.endsWith(QLatin1Char('\n')) || linha.endsWith(QLatin1Char('\r')))
            linha.chop(1);

        const QString modelo = apara(NOME_MODELO_BALANCA).toUpper();
        double numero = 0;
        // A Toledo file carries six digits from position 4, divided by 10 for origin "T" and by
        // 100 otherwise; Lider and Digitron carry eight characters used as they are; any other
        // model keeps the previous nPeso.
        if (modelo == QLatin1String("TOLEDO")) {
            if (!converteReal(copia(linha, 4, 6), numero))
                throw std::runtime_error("weight file has no weight");
            nPeso = numero / (ctx_.v_origem() == QLatin1String("T") ? 10.0 : 100.0);
        } else if (modelo == QLatin1String("LIDER") || modelo == QLatin1String("DIGITRON")) {
            if (!converteReal(copia(linha, 1, 8), numero))
                throw std::runtime_error("weight file has no weight");
            nPeso = numero;
        }

        // With the product query closed the file is left in place, so it is read again on the next
        // tick.
        if (!ctx_.produtoAberto())
            return;
        if (ligou == 1) {
            if (ctx_.limite_peso() >= nPeso)
                ligou = 0;
            else
                nPeso = 0;
        }
        if (ctx_.limite_peso() > nPeso && ctx_.validaPesoMinimoMaximo()) {
            setLedConfirma(false);
            habilita_botao = 0;
            setBitBtn3Habilitado(false);
            contador = 0;
            nPeso1 = 1;
            nPeso2 = 2;
            nPeso3 = 3;
        } else {
            ++contador;
            if (contador == 1)
                nPeso1 = nPeso;
            else if (contador == 2)
                nPeso2 = nPeso;
            else {
                nPeso3 = nPeso;
                contador = 0;
            }
        }
        setLblPesoBruto(formataPeso(nPeso));
        if (!ctx_.verifica_tara())
            emit atualizaTara();
        const double tara = ctx_.taraExibida();
        // A weight of zero or less shows the net as minus the tare.
        const double liquido = nPeso > 0 ? nPeso - tara : -tara;
        setLblPesoLiq(formataPeso(liquido));
        Peso_Gravar = liquido;

        // The first and third readings of the series must be within 0.1: 12.00 and 12.05 confirm,
        // while the values 1 and 3 set by Liga never do.
        if (std::fabs(nPeso1 - nPeso3) > 0.1) {
            setLedConfirma(false);
            habilita_botao = 0;
            setBitBtn3Habilitado(false);
        } else {
            setLedConfirma(true);
            habilita_botao = 1;
            setBitBtn3Habilitado(true);
            ConfirmaPesagemAutomatica();
        }
        apagaArquivoPeso(1);
    } catch (...) {
        // A weight file that cannot be read is thrown away; the next one is read anew.
        try {
            apagaArquivoPeso(3);
        } catch (...) {
        }
    }
}

void LeituraBalanca::ArmaNovaPesagem()
{
    Nova_Pesagem = true;
}

void LeituraBalanca::ConfirmouPesagem()
{
    // Zeroing the series and disarming means the next confirmation needs new equal readings after
    // the load leaves the scale.
    nPeso1 = nPeso2 = nPeso3 = 0;
    Nova_Pesagem = false;
}

void LeituraBalanca::Liga()
{
    timer2_.start();
    // Starting polling resets the series to distinct values, marks the switch-on for the ligou
    // test and deletes any leftover weight file.
    ligou = 1;
    contador = 0;
    nPeso1 = 1;
    nPeso2 = 2;
    nPeso3 = 3;
    Gravou = false;
    setLedConfirma(false);
    habilita_botao = 0;
    setBitBtn3Habilitado(false);
    apagaArquivoPeso(1);
}

void LeituraBalanca::Desliga()
{
    timer2_.stop();
}

void LeituraBalanca::setB_Liga(bool ligado)
{
    // Polling starts or stops only on a real change, and bLigaAlterado is emitted before it does.
    if (ligado == bLiga_)
        return;
    bLiga_ = ligado;
    emit bLigaAlterado(bLiga_);
    if (bLiga_)
        Liga();
    else
        Desliga();
}

void LeituraBalanca::ConfirmaPesagemAutomatica()
{
    // Polling is paused while confirming; the quantity check is skipped for operation "RE", origin
    // "T" and generic labels.
    if (ctx_.pesagemAutomatica())
        setB_Liga(false);
    if (ctx_.Operacao() != QLatin1String("RE") && ctx_.v_origem() != QLatin1String("T") && ctx_.generica() == 0)
        emit verificaQuantidadeProduzida();
    if (ctx_.pesagemAutomatica()) {
        emit confirmaPesagem(OrigemConfirmacao::BotaoConfirma);
        // Polling resumes only with serial devices, and resuming runs Liga again, which resets the
        // series and deletes the weight file.
        if (PossuiDispositivosSeriais(parametroPeriferico))
            setB_Liga(true);
    }
}

void LeituraBalanca::Timer1Timer()
{
    bool conectada = false;
    // The scale counts as connected when the framer's port is an open serial port or the socket is
    // connected; statusBalancaAlterado is emitted only when that changes.
    if (framer_) {
        if (auto* porta = qobject_cast<QSerialPort*>(framer_->porta()))
            conectada = porta->isOpen();
    }
    if (socket_ && socket_->state() == QAbstractSocket::ConnectedState)
        conectada = true;
    if (conectada == statusBalanca_)
        return;
    statusBalanca_ = conectada;
    emit statusBalancaAlterado(conectada);
}

} // namespace etq::devices
