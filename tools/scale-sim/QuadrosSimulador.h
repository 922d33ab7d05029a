#pragma once
// The frames the simulated scale sends, one layout per reading routine of the station,
// and the first line of the weight file. Tests and benchmarks build their frames here
// too, so that they read exactly what the simulator streams.
//
//   generic   STX, 'E' stable / 'M' moving, weight field (default 7 characters, 3 implied
//             decimals, "-" first when negative), ETX
//   toledo    STX, '0', 'E' stable / 'O' moving, ' ', 6-character weight (3 implied
//             decimals), ETX
//   lider     STX, "0012.345" (8 characters, kilograms), 'E' stable / 'I' moving, ETX
//   libratek  STX, 25-character line: 'E' stable / 'M' moving, ",GS,", 13 blanks,
//             "012.345" (7 characters, kilograms), ETX
//   digitron  STX, 'E' stable / 'M' moving, 6 digits (3 implied decimals), ETX
//
// Weight file: "PL:" + 6 digits with 2 implied decimals for toledo, else "0012.345";
// each followed by CR LF.
#include <QByteArray>
#include <QString>

namespace etq::scalesim {

enum class Protocolo { Generico, Toledo, Lider, Libratek, Digitron };

// "generic", "toledo", "lider", "libratek", "digitron" (any case).
bool protocoloDeNome(const QString& nome, Protocolo& protocolo);
QString nomeDoProtocolo(Protocolo protocolo);

struct LayoutGenerico {
    int inicio = 2;       // start character code (0: none)
    int fim = 3;          // end character code (0: none)
    char estavel = 'E';
    char oscilando = 'M';
    int largura = 7;      // weight field width
    int decimais = 3;     // implied decimals of the weight field
};

QByteArray quadro(Protocolo protocolo, double peso, bool estavel, const LayoutGenerico& generico = {});
QByteArray linhaArquivoPeso(Protocolo protocolo, double peso);

// A weight as a field of exactly `largura` characters with implied decimals, zero
// padded, "-" in front when negative; a weight too large for the field shows all nines.
QByteArray campoInteiro(double peso, int largura, int decimais);
// A weight with its decimal point ("%0*.3f"), exactly `largura` characters.
QByteArray campoDecimal(double peso, int largura);

} // namespace etq::scalesim
