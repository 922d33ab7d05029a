#pragma once
// The workstation's peripheral parameters: one record describing its scales, barcode
// readers, printer ports and a few switches, loaded from the host's tables. Forms keep
// their own copy and reload it when the context changes.
#include <QString>
#include <QVariant>
#include <cstdint>

namespace etq::devices {

// Parity of a serial device, in the order the host stores it (one byte).
enum TParidadePeriferico : std::uint8_t { ppNenhum, ppPar, ppImpar, ppMarca, ppEspaco };

// Flow control of a serial device (one byte).
enum TControleFluxo : std::uint8_t { cfNenhum, cfHardware, cfSoftware };

// Fields in the order the host's parameter set lists them. Texts marked "upper case"
// are stored upper-cased by the loader; the stability characters keep one character.
struct TParametrizacaoPeriferico {
    bool Parametrizado = false;               // the workstation has a parameter row
    bool ArmazenaBuffer = false;
    QString Balanca;                          // scale model name, upper case
    QString TipoRotinaBalanca;                // "G" generic routine, else the model's fixed routine
    QString PortaComunicacao;                 // scale serial port ("COM1"), upper case
    std::int32_t TempoEspera = 0;             // ms the generic routine waits before parsing
    QString CaracterEstab;                    // marks a stable weight (one character)
    QString CaracterOsc;                      // marks a moving weight (one character)
    QString MascaraStringPeso;
    std::int32_t UtilizaEstabilizacaoBalanca = 1;   // 1: trust the scale's stability character
    std::int32_t UtilizaEstabilizacaoBalancao = 1;
    std::int32_t TamanhoBuffer = 0;           // frame length of the generic routine
    std::int32_t TamanhoString = 0;           // length of the weight field
    std::int32_t NumeroDecimais = 0;          // implied decimals of the weight field
    std::int32_t CaracterInicio = 0;          // code of the frame's first character (0: none)
    std::int32_t CaracterFim = 0;             // code of the frame's last character (0: none)
    std::int32_t PosicoesInicioPeso = 0;      // 1-based position of the weight field
    std::int32_t PosicoesInicioEstab = 0;     // 1-based position of the stability character
    std::int32_t QuantidadeVerificacaoPeso = 0;  // equal readings needed for stability
    double VariacaoVerificacaoPeso = 0;       // the column read as an integer
    std::int32_t BitsSegundos = 0;            // scale baud rate
    std::int32_t BitsDados = 0;
    double BitsParada = 0;                    // 1, 1.5, 2 (anything else: two)
    TParidadePeriferico Paridade = ppNenhum;
    TControleFluxo ControleFluxo = cfNenhum;
    std::int32_t IntervaloPeso = 0;

    QString PortaComunicacaoLeitor;           // barcode reader port, upper case
    QString TipoLeitor;                       // "S": serial reader
    QString StringInicioLeitor;               // start string of a reader packet
    QString StringFimLeitor;                  // stop string of a reader packet
    std::int32_t BitsSegundosLeitor = 0;
    std::int32_t BitsDadosLeitor = 0;
    double BitsParadaLeitor = 0;
    TParidadePeriferico ParidadeLeitor = ppNenhum;
    TControleFluxo ControleFluxoLeitor = cfNenhum;
    std::int32_t EnviarFeedBackLeitorSerial = 0;

    std::int32_t FormaEnvioPeso = 0;
    std::int32_t PosicaoInicioIndicadorPesagem = 0;
    std::int32_t TamanhoIndicadorPesagem = 0;

    std::int32_t AtivaLeitor2 = 0;
    QString PortaComunicacaoLeitor2;          // upper case
    QString TipoLeitor2;
    QString StringInicioLeitor2;
    QString StringFimLeitor2;
    std::int32_t BitsSegundosLeitor2 = 0;
    std::int32_t BitsDadosLeitor2 = 0;
    double BitsParadaLeitor2 = 0;
    TParidadePeriferico ParidadeLeitor2 = ppNenhum;
    TControleFluxo ControleFluxoLeitor2 = cfNenhum;
    std::int32_t EnviarFeedBackLeitorSerial2 = 0;

    QString PortaComunicacaoLeitorPH;         // upper case
    QString TipoLeitorPH;
    std::int32_t BitsSegundosLeitorPH = 0;
    std::int32_t BitsDadosLeitorPH = 0;
    double BitsParadaLeitorPH = 0;
    TParidadePeriferico ParidadeLeitorPH = ppNenhum;
    TControleFluxo ControleFluxoLeitorPH = cfNenhum;
    std::int32_t TerminalPossuiLeitorPH = 0;
    QString StringInicioLeitorPH;
    QString StringFimLeitorPH;
    std::int32_t TamanhoMedicaoPH = 0;
    std::int32_t PosicaoInicioMedicaoPH = 0;
    std::int32_t NumeroDecimaisMedicaoPH = 0;

    bool UsaSpoolImpressaoEtiqueta = false;
    std::int32_t TerminalSemPortaSerial = 0;  // nonzero: no serial device is opened
    std::int32_t utilizaRFID = 0;

    bool EquipClasConfirmacaoAuto = false;    // carcass-classification device (to TamanhoCarneMagra)
    QString EquipClasCarcIniStr;
    QString EquipClasCarcFimStr;
    QString EquipClasPortaComunicacao;        // upper case
    std::int32_t EquipClasBitsSegundos = 0;
    std::int32_t EquipClasBitsDados = 0;
    double EquipClasBitsParada = 0;           // the column read as an integer
    TParidadePeriferico EquipClasParidade = ppNenhum;
    TControleFluxo EquipClasControleFluxo = cfNenhum;
    std::int16_t PosicaoInicialToucinho = 0;
    std::int16_t TamanhoToucinho = 0;
    std::int16_t PosicaoInicialLombo = 0;
    std::int16_t TamanhoLombo = 0;
    std::int16_t PosicaoCarneMagra = 0;
    std::int16_t TamanhoCarneMagra = 0;

    std::int16_t ComandoLeituraPrix = 0;      // read command of a command-driven scale
    std::int16_t protocoloBalancaPrix = 0;    // 1: command-driven scale protocol
    std::int16_t trocarProdBalancaZerada = 0; // product changes only with the scale at zero
    std::int16_t protocoloCapturaPeso = 0;
    QString portaImpressora1;                 // first label printer port
    QString portaImpressora2;
    QString balancaComunicacao;               // "S" serial scale, "I" TCP/IP scale
    QString balancaIP;
    std::int16_t balancaIpPorta = 0;
    std::int16_t terminalDIF = 0;
    std::int16_t detectar_porta_serial = 0;   // 1: search the COM ports for the scale
    QVariant id_parametro_balanca_item = 0.0; // key of the scale row (a number)
    QVariant id_parametro_balanca = 0.0;      // key of the station's parameter set (a number)
};

// Whether the workstation has serial devices (scale ports, readers) at all. Every
// decision that depends on it asks here.
inline bool PossuiDispositivosSeriais(const TParametrizacaoPeriferico& p)
{
    return p.TerminalSemPortaSerial == 0;
}

// Parity and flow-control texts of the host's columns, compared in upper case
// ("ímpar" with its accent is odd parity; anything unknown is space parity / no flow control).
TParidadePeriferico ParidadeDeTexto(const QString& texto);
TControleFluxo ControleFluxoDeTexto(const QString& texto);

// Loads the workstation's parameters for the company; scale item 0 picks the default
// scale (or the station row alone). Without a parameter row the record keeps its
// initial values and Parametrizado is false. Runs on the "Data_Base" connection.
TParametrizacaoPeriferico CarregaParametrizacaoPeriferico(int codigoEmpresa, const QString& nomeEstacao,
                                                          int itemBalanca);
TParametrizacaoPeriferico CarregaParametrizacaoPerifericoPadrao(int codigoEmpresa, const QString& nomeEstacao);

} // namespace etq::devices
