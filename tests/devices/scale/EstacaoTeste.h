#pragma once
// A station around the weight reading, as the scale tests need it: a product selected
// with a weight limit of 0.5 kg that is enforced, weighing active, and the device
// parameters that read the simulator's frames of one protocol.
#include "ApoioBalanca.h"
#include "ParametrosSimulador.h"
#include "QuadrosSimulador.h"

#include "devices/scale/ContextoBalanca.h"
#include "devices/scale/LeituraBalanca.h"

namespace etq::testes {

struct EstacaoTeste {
    explicit EstacaoTeste(scalesim::Protocolo p, bool tcp = false) : protocolo(p)
    {
        aplicacao();
        ctx.vPesagemAtiva = true;
        ctx.vDescricaoProduto = QStringLiteral("COSTELA CONGELADA");
        ctx.vCodigoProduto = QStringLiteral("1234");
        ctx.vProdutoAberto = true;
        ctx.vLimitePeso = 0.5;
        ctx.vValidaPesoMinimoMaximo = true;
        leitura.parametroPeriferico = scalesim::parametrosSimulador(p, tcp);
        leitura.NOME_MODELO_BALANCA = scalesim::nomeModelo(p);
        leitura.ConfiguraObjetoBalanca();
    }

    // One serial packet as the simulator sends it.
    void pacote(double peso, bool estavel)
    {
        leitura.ComDataPacketBalancaPacket(QString::fromLatin1(scalesim::quadro(protocolo, peso, estavel)));
    }
    void pacote(const QString& texto) { leitura.ComDataPacketBalancaPacket(texto); }

    bool luz() const { return leitura.LedConfirma() && leitura.BitBtn3Habilitado(); }
    bool apagada() const { return !leitura.LedConfirma() && !leitura.BitBtn3Habilitado(); }

    // What the weighing confirmation does once a box is recorded.
    void confirmou()
    {
        leitura.ConfirmouPesagem();
    }

    scalesim::Protocolo protocolo;
    devices::ContextoBalancaSimples ctx;
    devices::LeituraBalanca leitura{ctx};
    Sinais sinais{leitura};
};

// One step of a weighing: what the scale sends and what the station shows after it.
struct Passo {
    double peso;
    bool estavel;
    bool luz;            // confirm light and button on
    const char* bruto;   // gross text shown, nullptr: not checked
};

} // namespace etq::testes
