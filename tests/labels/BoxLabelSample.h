#pragma once
// A box label as plants print them: company and product lines, weights and dates in ten
// text fields, the box number in a Code 128 and the product's EAN-13. Tests and the
// benchmark draw it; the box number and the EAN are the ones to read back.
#include <QByteArray>
#include <QString>

namespace etq::test {

inline QByteArray boxLabelZpl(const QString& boxNumber, const QString& ean = QStringLiteral("789123456789"))
{
    const QString zpl = QStringLiteral(
        "^XA^CI28^PW812^LL1015^LH0,0\r\n"
        "^FO20,20^GB772,975,3^FS\r\n"
        "^FO40,40^A0N,46,40^FDFrigorífico Exemplo S.A.^FS\r\n"
        "^FO40,95^A0N,26,22^FDSIF 1234 - Inspecionado^FS\r\n"
        "^FO40,130^GB732,0,3^FS\r\n"
        "^FO40,150^A0N,40,34^FDCOXÃO MOLE BOVINO RESFRIADO^FS\r\n"
        "^FO40,205^A0N,30,30^FDPeso líquido: 12,500 kg^FS\r\n"
        "^FO40,245^A0N,30,30^FDPeso bruto: 13,100 kg^FS\r\n"
        "^FO420,245^A0N,30,30^FDTara: 0,600 kg^FS\r\n"
        "^FO40,285^A0N,30,30^FDProdução: 15/12/2026^FS\r\n"
        "^FO420,285^A0N,30,30^FDValidade: 14/01/2027^FS\r\n"
        "^FO40,325^A0N,30,30^FDLote: 4711  Linha: DESOSSA 2^FS\r\n"
        "^FO40,365^FB732,2,4,L^A0N,26,26^FDConservar resfriado entre 0 e 4 graus. Produto de origem animal.^FS\r\n"
        "^BY3,3,140^FO60,450^BCN,140,Y,N,N^FD%1^FS\r\n"
        "^BY3^FO140,700^BEN,140,Y,N^FD%2^FS\r\n"
        "^PQ1^XZ\r\n").arg(boxNumber, ean);
    return zpl.toUtf8();
}

} // namespace etq::test
