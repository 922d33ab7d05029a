#pragma once
// The device parameters a workstation's scale row needs to read this simulator: the
// start and end characters, where the weight and the stability mark sit, and the
// decimals. Over a serial line the station's packets keep the start character; over
// TCP a frame is the characters after it, so the generic layout shifts by one and
// the frame length is set.
//
// Over TCP only the generic, toledo and digitron layouts can be read: the lider and
// libratek routines look for the start character inside the frame, which the TCP
// framing has already taken off.
#include "QuadrosSimulador.h"
#include "devices/ParametrizacaoPeriferico.h"

namespace etq::scalesim {

inline QString nomeModelo(Protocolo protocolo)
{
    switch (protocolo) {
    case Protocolo::Generico: return QStringLiteral("GENERICA");
    case Protocolo::Toledo: return QStringLiteral("TOLEDO");
    case Protocolo::Lider: return QStringLiteral("LIDER");
    case Protocolo::Libratek: return QStringLiteral("LIBRATEK");
    case Protocolo::Digitron: return QStringLiteral("DIGITRON");
    }
    return {};
}

inline etq::devices::TParametrizacaoPeriferico parametrosSimulador(Protocolo protocolo, bool tcp,
                                                                  const LayoutGenerico& g = {})
{
    etq::devices::TParametrizacaoPeriferico p;
    p.Parametrizado = true;
    p.Balanca = nomeModelo(protocolo);
    p.TipoRotinaBalanca = protocolo == Protocolo::Generico ? QStringLiteral("G") : QStringLiteral("F");
    p.CaracterInicio = 2;
    p.CaracterFim = 3;
    p.CaracterEstab = QStringLiteral("E");
    p.BitsSegundos = 9600;
    p.BitsDados = 8;
    p.BitsParada = 1;
    p.balancaComunicacao = tcp ? QStringLiteral("I") : QStringLiteral("S");
    p.NumeroDecimais = 3;
    switch (protocolo) {
    case Protocolo::Generico:
        p.CaracterInicio = g.inicio;
        p.CaracterFim = g.fim;
        p.CaracterEstab = QString(QLatin1Char(g.estavel));
        p.UtilizaEstabilizacaoBalanca = 1;
        p.TamanhoString = g.largura;
        p.NumeroDecimais = g.decimais;
        p.PosicoesInicioEstab = tcp || g.inicio == 0 ? 1 : 2;
        p.PosicoesInicioPeso = p.PosicoesInicioEstab + 1;
        // status + weight + end character
        p.TamanhoBuffer = tcp ? 1 + g.largura + (g.fim > 0 ? 1 : 0) : 0;
        break;
    case Protocolo::Toledo:
        p.CaracterOsc = QStringLiteral("O");
        p.TamanhoBuffer = tcp ? 10 : 0;
        break;
    case Protocolo::Lider:
        p.CaracterOsc = QStringLiteral("I");
        break;
    case Protocolo::Libratek:
        break;
    case Protocolo::Digitron:
        p.PosicoesInicioEstab = tcp ? 1 : 2;
        p.PosicoesInicioPeso = p.PosicoesInicioEstab + 1;
        p.TamanhoString = 6;
        p.TamanhoBuffer = tcp ? 8 : 0;
        break;
    }
    return p;
}

} // namespace etq::scalesim
