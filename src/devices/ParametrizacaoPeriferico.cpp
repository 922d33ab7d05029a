/*
 * Builds one SELECT over the station's parameter table, its scale items and the scale model, and
 * copies the first row found into a TParametrizacaoPeriferico. sqlParametrizacao joins the kSelect
 * entries into the select list and adds a WHERE whose last clause depends on the scale item.
 * CarregaParametrizacaoPeriferico binds station, company and item, opens the query and passes the
 * row to preenche. preenche reads each field by alias through small converters that round numbers,
 * keep or upper-case texts and map parity and flow-control words to enums, so a kSelect alias and
 * the name preenche asks for must match.
 */
#include "devices/ParametrizacaoPeriferico.h"

#include "db/Query.h"

#include <cmath>

namespace etq::devices {

// Compares the upper-cased text with each known word in turn; "par" gives ppPar, while an empty or
// unrecognised text, "IMPAR" without the accent included, falls through to ppEspaco.
TParidadePeriferico ParidadeDeTexto(const QString& texto)
{
    const QString t = texto.toUpper();
    if (t == QStringLiteral("NENHUM"))
        return ppNenhum;
    if (t == QStringLiteral("PAR"))
        return ppPar;
    if (t == QStringLiteral("ÍMPAR"))
        return ppImpar;
    if (t == QStringLiteral("MARCA"))
        return ppMarca;
    return ppEspaco;
}

// Same scheme as ParidadeDeTexto: "software" gives cfSoftware; an empty or unknown text gives
// cfNenhum.
TControleFluxo ControleFluxoDeTexto(const QString& texto)
{
    const QString t = texto.toUpper();
    if (t == QStringLiteral("HARDWARE"))
        return cfHardware;
    if (t == QStringLiteral("SOFTWARE"))
        return cfSoftware;
    return cfNenhum;
}

namespace {

// The select list: each source with the field it fills as its alias.
const char* const kSelect[] = {
    "NVL(PBI.ARMAZENA_BUFFER, P.ARMAZENA_BUFFER) ArmazenaBuffer",
    "NVL(B.NOME_MODELO_BALANCA, P.BALANCA) Balanca",
    "NVL(B.ROTINA, 'G') TipoRotinaBalanca",
    "NVL(PBI.PORTA, P.PORTA) PortaComunicacao",
    "NVL(PBI.SLEEP, P.SLEEP) TempoEspera",
    "NVL(PBI.CARACTER_ESTAB, P.CARACTER_ESTAB) CaracterEstab",
    "NVL(PBI.CARACTER_ZERADA, P.CARACTER_ZERADA) CaracterOsc",
    "NVL(PBI.MASCARA_STRING_PESO, P.MASCARA_STRING_PESO) MascaraStringPeso",
    "NVL(PBI.UTILIZA_ESTABILIZACAO_BALANCA, P.UTILIZA_ESTABILIZACAO_BALANCA) UtilizaEstabilizacaoBalanca",
    "P.UTILIZA_ESTABILIZACAO_BALANCAO UtilizaEstabilizacaoBalancao",
    "NVL(PBI.TAMANHO_BUFFER, 0) TamanhoBuffer",
    "NVL(PBI.TAMANHO_STRING, P.TAMANHO_STRING) TamanhoString",
    "NVL(PBI.NUMERO_DECIMAIS, P.NUMERO_DECIMAIS) NumeroDecimais",
    "NVL(PBI.INICIO_STRING, P.INICIO_STRING) CaracterInicio",
    "NVL(PBI.FIM_STRING, P.FIM_STRING) CaracterFim",
    "NVL(PBI.POSICOES_PESO, P.POSICOES_PESO) PosicoesInicioPeso",
    "NVL(PBI.POSICOES_ESTAB, P.POSICOES_ESTAB) PosicoesInicioEstab",
    "NVL(PBI.QUANTIDADE_VERIFICACAO_PESO, P.QUANTIDADE_VERIFICACAO_PESO) QuantidadeVerificacaoPeso",
    "NVL(PBI.VARIACAO_VERIFICACAO_PESO, P.VARIACAO_VERIFICACAO_PESO) VariacaoVerificacaoPeso",
    "NVL(PBI.BITS_SEGUNDOS, P.BITS_SEGUNDOS) BitsSegundos",
    "NVL(PBI.BITS_DADOS, P.BITS_DADOS) BitsDados",
    "NVL(PBI.BITS_PARADA, P.BITS_PARADA) BitsParada",
    "NVL(PBI.PARIDADE, P.PARIDADE) Paridade",
    "NVL(PBI.CONTROLE_FLUXO, P.CONTROLE_FLUXO) ControleFluxo",
    "NVL(PBI.INTERVALO_PESO, P.INTERVALO_PESO) IntervaloPeso",
    "P.PORTA_LEITOR PortaComunicacaoLeitor",
    "P.TIPO_LEITOR TipoLeitor",
    "P.STRING_INICIO_LEITOR StringInicioLeitor",
    "P.STRING_FIM_LEITOR StringFimLeitor",
    "P.BITS_SEGUNDOS_LEITOR BitsSegundosLeitor",
    "P.BITS_DADOS_LEITOR BitsDadosLeitor",
    "P.BITS_PARADA_LEITOR BitsParadaLeitor",
    "P.PARIDADE_LEITOR ParidadeLeitor",
    "P.CONTROLE_FLUXO_LEITOR ControleFluxoLeitor",
    "P.ENVIAR_FEEDBACK_LEITOR_SERIAL EnviarFeedBackLeitorSerial",
    "NVL(PBI.FORMA_ENVIO_PESO, B.FORMA_ENVIO_PESO) FormaEnvioPeso",
    "NVL(PBI.POSICAO_INICIO_SEQ_PESAGEM, B.POSICAO_INICIO_SEQ_PESAGEM) PosicaoInicioIndicadorPesagem",
    "NVL(PBI.TAMANHO_SEQ_PESAGEM, B.TAMANHO_SEQ_PESAGEM) TamanhoIndicadorPesagem",
    "P.ATIVA_LEITOR_2 AtivaLeitor2",
    "P.PORTA_LEITOR_2 PortaComunicacaoLeitor2",
    "P.TIPO_LEITOR_2 TipoLeitor2",
    "P.STRING_INICIO_LEITOR_2 StringInicioLeitor2",
    "P.STRING_FIM_LEITOR_2 StringFimLeitor2",
    "P.BITS_SEGUNDOS_LEITOR_2 BitsSegundosLeitor2",
    "P.BITS_DADOS_LEITOR_2 BitsDadosLeitor2",
    "P.BITS_PARADA_LEITOR_2 BitsParadaLeitor2",
    "P.PARIDADE_LEITOR_2 ParidadeLeitor2",
    "P.CONTROLE_FLUXO_LEITOR_2 ControleFluxoLeitor2",
    "P.ENV_FEEDBACK_LEITOR_SERIAL_2 EnviarFeedBackLeitorSerial2",
    "P.PORTA_LEITOR_PH PortaComunicacaoLeitorPH",
    "P.TIPO_LEITOR_PH TipoLeitorPH",
    "P.BITS_SEGUNDOS_LEITOR_PH BitsSegundosLeitorPH",
    "P.BITS_DADOS_LEITOR_PH BitsDadosLeitorPH",
    "P.BITS_PARADA_LEITOR_PH BitsParadaLeitorPH",
    "P.PARIDADE_LEITOR_PH ParidadeLeitorPH",
    "P.CONTROLE_FLUXO_LEITOR_PH ControleFluxoLeitorPH",
    "P.UTILIZA_LEITOR_PH TerminalPossuiLeitorPH",
    "P.STRING_INICIO_LEITOR_PH StringInicioLeitorPH",
    "P.STRING_FIM_LEITOR_PH StringFimLeitorPH",
    "P.TAMANHO_MEDICAO_PH TamanhoMedicaoPH",
    "P.POSICAO_INICIO_MEDICAO_PH PosicaoInicioMedicaoPH",
    "P.NUMERO_DECIMAIS_MEDICAO_PH NumeroDecimaisMedicaoPH",
    "P.USA_SPOOL_IMPRESSAO_ETIQUETA UsaSpoolImpressaoEtiqueta",
    "P.TERMINAL_SEM_PORTA_SERIAL TerminalSemPortaSerial",
    "P.UTILIZA_RFID utilizaRFID",
    "P.EQUIP_CLAS_CONFIRMACAO_AUTO EquipClasConfirmacaoAuto",
    "P.EQUIP_CLAS_CARC_INI_STR EquipClasCarcIniStr",
    "P.EQUIP_CLAS_CARC_FIM_STR EquipClasCarcFimStr",
    "P.EQUIP_CLAS_PORTA EquipClasPortaComunicacao",
    "P.EQUIP_CLAS_BITS_SEGUNDOS EquipClasBitsSegundos",
    "P.EQUIP_CLAS_BITS_DADOS EquipClasBitsDados",
    "P.EQUIP_CLAS_BITS_PARADA EquipClasBitsParada",
    "P.EQUIP_CLAS_PARIDADE EquipClasParidade",
    "P.EQUIP_CLAS_CONTROLE_FLUXO EquipClasControleFluxo",
    "P.EQUIP_CLAS_INICIO_TOUCINHO PosicaoInicialToucinho",
    "P.EQUIP_CLAS_TAMANHO_TOUCINHO TamanhoToucinho",
    "P.EQUIP_CLAS_INICIO_LOMBO PosicaoInicialLombo",
    "P.EQUIP_CLAS_TAMANHO_LOMBO TamanhoLombo",
    "P.EQUIP_CLAS_INICIO_PCM PosicaoCarneMagra",
    "P.EQUIP_CLAS_TAMANHO_PCM TamanhoCarneMagra",
    "PBI.COMANDO_LEITURA_BALANCA ComandoLeituraPrix",
    "PBI.PROTOCOLO_CAPTURA_PESO protocoloBalancaPrix",
    "P.TROCAR_PROD_BALANCA_ZERADA trocarProdBalancaZerada",
    "PBI.PROTOCOLO_CAPTURA_PESO protocoloCapturaPeso",
    "P.PORTA_IMPRESSORA_1 portaImpressora1",
    "P.PORTA_IMPRESSORA_2 portaImpressora2",
    "PBI.COMUNICACAO balancaComunicacao",
    "PBI.IP balancaIP",
    "PBI.IP_PORTA balancaIpPorta",
    "P.TERMINAL_DIF terminalDIF",
    "PBI.detectar_porta_serial detectar_porta_serial",
    "PBI.ID_PARAMETRO_BALANCA_ITEM",
    "PBI.id_parametro_balanca_item id_parametro_balanca_item",
    "P.ID_PARAMETRO_BALANCA id_parametro_balanca",
};

// Whole numbers the way the record has always read them from number columns: a
// fraction rounds to the nearest integer, halves to the even one.
qint64 inteiro(const db::Query& q, const char* campo)
{
    // asFloat reads the column as a double; under the default rounding mode 2.4 gives 2, 2.5 gives
    // 2 and 3.5 gives 4.
    return static_cast<qint64>(std::nearbyint(q.fieldByName(QLatin1String(campo)).asFloat()));
}

std::int32_t int32(const db::Query& q, const char* campo)
{
    return static_cast<std::int32_t>(inteiro(q, campo));
}

// SmallInt columns keep the low 16 bits, as the record's field does.
std::int16_t int16(const db::Query& q, const char* campo)
{
    // The cast through uint16 wraps modulo 65536: 70000 keeps 4464 and 65535 becomes -1.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(inteiro(q, campo)));
}

// No rounding here, so a stop-bit value of 1.5 survives.
double real(const db::Query& q, const char* campo)
{
    return q.fieldByName(QLatin1String(campo)).asFloat();
}

// Exact comparison: only 1 counts as true; 0, 2 and 0.9 are false.
bool igualUm(const db::Query& q, const char* campo) { return real(q, campo) == 1.0; }

QString texto(const db::Query& q, const char* campo)
{
    return q.fieldByName(QLatin1String(campo)).asString();
}

// Used for port and model names, so "com1" is stored as "COM1".
QString maiusculo(const db::Query& q, const char* campo) { return texto(q, campo).toUpper(); }

// Keeps one character: "SA" gives "S", an empty text stays empty.
QString primeiroCaractere(const db::Query& q, const char* campo) { return texto(q, campo).left(1); }

TParidadePeriferico paridade(const db::Query& q, const char* campo)
{
    return ParidadeDeTexto(texto(q, campo));
}

TControleFluxo fluxo(const db::Query& q, const char* campo)
{
    return ControleFluxoDeTexto(texto(q, campo));
}

// Every field of the record is assigned, so the struct's initial values only remain when
// CarregaParametrizacaoPeriferico finds no row; Parametrizado becomes true whenever a row exists.
void preenche(TParametrizacaoPeriferico& r, const db::Query& q)
{
    r.Parametrizado = true;
    r.ArmazenaBuffer = igualUm(q, "ArmazenaBuffer");
    r.Balanca = maiusculo(q, "Balanca");
    r.TipoRotinaBalanca = maiusculo(q, "TipoRotinaBalanca");
    r.PortaComunicacao = maiusculo(q, "PortaComunicacao");
    r.TempoEspera = int32(q, "TempoEspera");
    r.CaracterEstab = primeiroCaractere(q, "CaracterEstab");
    r.CaracterOsc = primeiroCaractere(q, "CaracterOsc");
    r.MascaraStringPeso = texto(q, "MascaraStringPeso");
    r.UtilizaEstabilizacaoBalanca = int32(q, "UtilizaEstabilizacaoBalanca");
    // UtilizaEstabilizacaoBalancao has no item-level source; it comes from the station table P
    // alone.
    r.UtilizaEstabilizacaoBalancao = int32(q, "UtilizaEstabilizacaoBalancao");
    // NVL(PBI.TAMANHO_BUFFER, 0) makes this 0 when the item row has no value; unlike the
    // neighbouring fields it has no station-level fallback.
    r.TamanhoBuffer = int32(q, "TamanhoBuffer");
    r.TamanhoString = int32(q, "TamanhoString");
    r.NumeroDecimais = int32(q, "NumeroDecimais");
    r.CaracterInicio = int32(q, "CaracterInicio");
    r.CaracterFim = int32(q, "CaracterFim");
    r.PosicoesInicioPeso = int32(q, "PosicoesInicioPeso");
    r.PosicoesInicioEstab = int32(q, "PosicoesInicioEstab");
    r.QuantidadeVerificacaoPeso = int32(q, "QuantidadeVerificacaoPeso");
    // Rounded like the other whole numbers before becoming a double: 2.5 reads as 2.0 and 0.4 as
    // 0.0.
    r.VariacaoVerificacaoPeso = static_cast<double>(int32(q, "VariacaoVerificacaoPeso"));
    r.BitsSegundos = int32(q, "BitsSegundos");
    r.BitsDados = int32(q, "BitsDados");
    // Read as a real so that 1.5 stop bits reach BitsParadaSerial unchanged.
    r.BitsParada = real(q, "BitsParada");
    r.Paridade = paridade(q, "Paridade");
    r.ControleFluxo = fluxo(q, "ControleFluxo");
    r.IntervaloPeso = int32(q, "IntervaloPeso");

    // Reader, second-reader and pH-reader fields come only from the station table P, never from
    // the scale item.
    r.PortaComunicacaoLeitor = maiusculo(q, "PortaComunicacaoLeitor");
    r.TipoLeitor = texto(q, "TipoLeitor");
    r.StringInicioLeitor = texto(q, "StringInicioLeitor");
    r.StringFimLeitor = texto(q, "StringFimLeitor");
    r.BitsSegundosLeitor = int32(q, "BitsSegundosLeitor");
    r.BitsDadosLeitor = int32(q, "BitsDadosLeitor");
    r.BitsParadaLeitor = real(q, "BitsParadaLeitor");
    r.ParidadeLeitor = paridade(q, "ParidadeLeitor");
    r.ControleFluxoLeitor = fluxo(q, "ControleFluxoLeitor");
    r.EnviarFeedBackLeitorSerial = int32(q, "EnviarFeedBackLeitorSerial");

    // These three take the item's value first and the scale model's second.
    r.FormaEnvioPeso = int32(q, "FormaEnvioPeso");
    r.PosicaoInicioIndicadorPesagem = int32(q, "PosicaoInicioIndicadorPesagem");
    r.TamanhoIndicadorPesagem = int32(q, "TamanhoIndicadorPesagem");

    r.AtivaLeitor2 = int32(q, "AtivaLeitor2");
    r.PortaComunicacaoLeitor2 = maiusculo(q, "PortaComunicacaoLeitor2");
    r.TipoLeitor2 = texto(q, "TipoLeitor2");
    r.StringInicioLeitor2 = texto(q, "StringInicioLeitor2");
    r.StringFimLeitor2 = texto(q, "StringFimLeitor2");
    r.BitsSegundosLeitor2 = int32(q, "BitsSegundosLeitor2");
    r.BitsDadosLeitor2 = int32(q, "BitsDadosLeitor2");
    r.BitsParadaLeitor2 = real(q, "BitsParadaLeitor2");
    r.ParidadeLeitor2 = paridade(q, "ParidadeLeitor2");
    r.ControleFluxoLeitor2 = fluxo(q, "ControleFluxoLeitor2");
    r.EnviarFeedBackLeitorSerial2 = int32(q, "EnviarFeedBackLeitorSerial2");

    r.PortaComunicacaoLeitorPH = maiusculo(q, "PortaComunicacaoLeitorPH");
    r.TipoLeitorPH = texto(q, "TipoLeitorPH");
    r.BitsSegundosLeitorPH = int32(q, "BitsSegundosLeitorPH");
    r.BitsDadosLeitorPH = int32(q, "BitsDadosLeitorPH");
    r.BitsParadaLeitorPH = real(q, "BitsParadaLeitorPH");
    r.ParidadeLeitorPH = paridade(q, "ParidadeLeitorPH");
    r.ControleFluxoLeitorPH = fluxo(q, "ControleFluxoLeitorPH");
    r.TerminalPossuiLeitorPH = int32(q, "TerminalPossuiLeitorPH");
    r.StringInicioLeitorPH = texto(q, "StringInicioLeitorPH");
    r.StringFimLeitorPH = texto(q, "StringFimLeitorPH");
    r.TamanhoMedicaoPH = int32(q, "TamanhoMedicaoPH");
    r.PosicaoInicioMedicaoPH = int32(q, "PosicaoInicioMedicaoPH");
    r.NumeroDecimaisMedicaoPH = int32(q, "NumeroDecimaisMedicaoPH");

    // The spool and classification switches use igualUm, so a column holding 2 reads as false.
    r.UsaSpoolImpressaoEtiqueta = igualUm(q, "UsaSpoolImpressaoEtiqueta");
    // Kept as read; PossuiDispositivosSeriais treats any nonzero value as no serial devices.
    r.TerminalSemPortaSerial = int32(q, "TerminalSemPortaSerial");
    r.utilizaRFID = int32(q, "utilizaRFID");

    r.EquipClasConfirmacaoAuto = igualUm(q, "EquipClasConfirmacaoAuto");
    r.EquipClasCarcIniStr = texto(q, "EquipClasCarcIniStr");
    r.EquipClasCarcFimStr = texto(q, "EquipClasCarcFimStr");
    r.EquipClasPortaComunicacao = maiusculo(q, "EquipClasPortaComunicacao");
    r.EquipClasBitsSegundos = int32(q, "EquipClasBitsSegundos");
    r.EquipClasBitsDados = int32(q, "EquipClasBitsDados");
    // Unlike the other stop-bit fields this one is rounded first: 1.5 reads as 2.0, which
    // BitsParadaSerial turns into two stop bits.
    r.EquipClasBitsParada = static_cast<double>(int32(q, "EquipClasBitsParada"));
    r.EquipClasParidade = paridade(q, "EquipClasParidade");
    r.EquipClasControleFluxo = fluxo(q, "EquipClasControleFluxo");
    // The classification positions and lengths keep only their low 16 bits through int16.
    r.PosicaoInicialToucinho = int16(q, "PosicaoInicialToucinho");
    r.TamanhoToucinho = int16(q, "TamanhoToucinho");
    r.PosicaoInicialLombo = int16(q, "PosicaoInicialLombo");
    r.TamanhoLombo = int16(q, "TamanhoLombo");
    r.PosicaoCarneMagra = int16(q, "PosicaoCarneMagra");
    r.TamanhoCarneMagra = int16(q, "TamanhoCarneMagra");

    // Read from the item table with no fallback to the station table.
    r.ComandoLeituraPrix = int16(q, "ComandoLeituraPrix");
    r.protocoloBalancaPrix = int16(q, "protocoloBalancaPrix");
    r.trocarProdBalancaZerada = int16(q, "trocarProdBalancaZerada");
    // This alias and protocoloBalancaPrix read the same column, PBI.PROTOCOLO_CAPTURA_PESO, so
    // both fields always hold the same value.
    r.protocoloCapturaPeso = int16(q, "protocoloCapturaPeso");
    r.portaImpressora1 = texto(q, "portaImpressora1");
    r.portaImpressora2 = texto(q, "portaImpressora2");
    r.balancaComunicacao = texto(q, "balancaComunicacao");
    r.balancaIP = texto(q, "balancaIP");
    // Ports above 32767 wrap through int16: 50000 is stored as -15536.
    r.balancaIpPorta = int16(q, "balancaIpPorta");
    r.terminalDIF = int16(q, "terminalDIF");
    r.detectar_porta_serial = int16(q, "detectar_porta_serial");
    // Both keys are stored as doubles in a QVariant, matching the 0.0 the record starts with, so a
    // reader of either key gets the same type from a loaded or an unloaded record.
    r.id_parametro_balanca_item = QVariant(real(q, "id_parametro_balanca_item"));
    r.id_parametro_balanca = QVariant(real(q, "id_parametro_balanca"));
}

// Returns the statement as a list of lines; every select entry except the last gets a trailing
// comma, so the FROM line follows the final entry directly.
QStringList sqlParametrizacao(int itemBalanca)
{
    // The comment inside the SELECT is part of the text sent to the database.
    QStringList sql{QStringLiteral("SELECT /*ROTINASBALANCA*/")};
    // n counts kSelect's entries at compile time; adding an entry there is enough to add it to the
    // select list.
    const int n = int(std::size(kSelect));
    for (int i = 0; i < n; ++i)
        sql << QStringLiteral("       ") + QLatin1String(kSelect[i]) + (i + 1 < n ? QStringLiteral(",") : QString());
    // Outer joins: a station without scale rows, or a scale row without a model,
    // still yields its row.
    sql << QStringLiteral("  FROM ORBIS_PCP.PARAMETRO_BALANCA P")
        << QStringLiteral("  LEFT JOIN ORBIS_PCP.PARAMETRO_BALANCA_ITEM PBI ON P.ID_PARAMETRO_BALANCA = PBI.ID_PARAMETRO_BALANCA")
        << QStringLiteral("  LEFT JOIN ORBIS_PCP.BALANCA B ON PBI.ID_BALANCA = B.ID_BALANCA")
        << QStringLiteral(" WHERE P.ESTACAO = :NOME_ESTACAO")
        << QStringLiteral("   AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA");
    // A nonzero item selects that scale item row. With 0 the default item is taken, and
    // NVL(PBI.PADRAO,1) also lets through a station with no item rows, whose PBI columns are NULL
    // from the outer join; the always-true :ITEM_BALANCA = :ITEM_BALANCA keeps the parameter in
    // the text so that binding ITEM_BALANCA works in both branches.
    if (itemBalanca != 0)
        sql << QStringLiteral("   AND PBI.ID_PARAMETRO_BALANCA_ITEM = :ITEM_BALANCA");
    else
        sql << QStringLiteral("   AND NVL(PBI.PADRAO,1) = 1")
            << QStringLiteral("   AND :ITEM_BALANCA = :ITEM_BALANCA");
    return sql;
}

} // namespace

TParametrizacaoPeriferico CarregaParametrizacaoPeriferico(int codigoEmpresa, const QString& nomeEstacao,
                                                          int itemBalanca)
{
    TParametrizacaoPeriferico r;
    db::Query q(QStringLiteral("Data_Base"));
    q.setSql(sqlParametrizacao(itemBalanca));
    // NOME_ESTACAO, CODIGO_EMPRESA and ITEM_BALANCA are bound by name; sqlParametrizacao puts all
    // three in the text whatever the item value.
    q.setText(QStringLiteral("NOME_ESTACAO"), nomeEstacao);
    q.setInteger(QStringLiteral("CODIGO_EMPRESA"), codigoEmpresa);
    q.setInteger(QStringLiteral("ITEM_BALANCA"), itemBalanca);
    q.open();
    // No row: the default-constructed record is returned, with Parametrizado still false.
    if (q.isEmpty())
        return r;
    // Only the first row is used; the statement has no ORDER BY, so with several matching default
    // items the row read is whichever the database returns first.
    q.first();
    preenche(r, q);
    return r;
}

// Item 0 takes the branch that picks the default scale item.
TParametrizacaoPeriferico CarregaParametrizacaoPerifericoPadrao(int codigoEmpresa, const QString& nomeEstacao)
{
    return CarregaParametrizacaoPeriferico(codigoEmpresa, nomeEstacao, 0);
}

} // namespace etq::devices
