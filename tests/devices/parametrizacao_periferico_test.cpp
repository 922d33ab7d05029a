// Loading the workstation's device parameters from the host's tables.
#include "devices/ParametrizacaoPeriferico.h"
#include "support/HostDb.h"

#include <gtest/gtest.h>

#include <functional>

using namespace etq::devices;
using etq::test::Cols;
using etq::test::HostDb;

namespace {

// The station and company that each helper row and each load call below share.
const QString kEstacao = QStringLiteral("ESTACAO-07");
constexpr int kEmpresa = 3;

// The helpers insert host rows whose caller-given columns override or add to the defaults, so each
// test states only the columns it cares about.
class ParametrizacaoTest : public ::testing::Test {
protected:
    void estacao(const Cols& cols = {})
    {
        // Station row 10 for kEmpresa and kEstacao. A column passed in replaces the default of the
        // same key; for example, CODIGO_EMPRESA kEmpresa + 1 moves the row to another company.
        Cols c{{"ID_PARAMETRO_BALANCA", 10}, {"CODIGO_EMPRESA", kEmpresa}, {"ESTACAO", kEstacao}};
        for (auto it = cols.begin(); it != cols.end(); ++it)
            c[it.key()] = it.value();
        db_.insert(QStringLiteral("ORBIS_PCP.PARAMETRO_BALANCA"), c);
    }
    void balanca(qint64 id, const Cols& cols = {})
    {
        // Each scale row hangs under station row 10 through ID_PARAMETRO_BALANCA.
        Cols c{{"ID_PARAMETRO_BALANCA_ITEM", id}, {"ID_PARAMETRO_BALANCA", 10}};
        for (auto it = cols.begin(); it != cols.end(); ++it)
            c[it.key()] = it.value();
        db_.insert(QStringLiteral("ORBIS_PCP.PARAMETRO_BALANCA_ITEM"), c);
    }
    void modelo(qint64 id, const Cols& cols)
    {
        // A model row in ORBIS_PCP.BALANCA, reached from a scale row through its ID_BALANCA.
        Cols c{{"ID_BALANCA", id}};
        for (auto it = cols.begin(); it != cols.end(); ++it)
            c[it.key()] = it.value();
        db_.insert(QStringLiteral("ORBIS_PCP.BALANCA"), c);
    }

    HostDb db_;
};

TEST_F(ParametrizacaoTest, SemLinhaDaEstacaoFicaOsValoresIniciais)
{
    // With only another company's row present, the load finds nothing and returns the initial
    // values checked below.
    estacao({{"CODIGO_EMPRESA", kEmpresa + 1}});   // another company's row does not count
    const TParametrizacaoPeriferico p = CarregaParametrizacaoPerifericoPadrao(kEmpresa, kEstacao);
    EXPECT_FALSE(p.Parametrizado);
    EXPECT_EQ(p.UtilizaEstabilizacaoBalanca, 1);
    EXPECT_EQ(p.UtilizaEstabilizacaoBalancao, 1);
    // The ids start as a QVariant holding 0.0, not as an empty QVariant.
    EXPECT_EQ(p.id_parametro_balanca, QVariant(0.0));
    EXPECT_EQ(p.id_parametro_balanca_item, QVariant(0.0));
    EXPECT_EQ(p.PortaComunicacao, QString());
    EXPECT_EQ(p.Paridade, ppNenhum);
    EXPECT_EQ(p.BitsParada, 0.0);
}

// Every field from its column: distinct values so that a field read from the wrong
// column shows.
TEST_F(ParametrizacaoTest, TodosOsCamposDaEstacaoEDaBalanca)
{
    // Where both the station and the scale row have a column, the checks below show which one the
    // load takes.
    estacao({{"ARMAZENA_BUFFER", 1}, {"BALANCA", "nao usado"}, {"PORTA", "com9"}, {"SLEEP", 999},
             {"UTILIZA_ESTABILIZACAO_BALANCAO", 0}, {"PORTA_LEITOR", "com2"}, {"TIPO_LEITOR", "s"},
             {"STRING_INICIO_LEITOR", "\x02"}, {"STRING_FIM_LEITOR", "\r\n"}, {"BITS_SEGUNDOS_LEITOR", 4800},
             {"BITS_DADOS_LEITOR", 7}, {"BITS_PARADA_LEITOR", 2}, {"PARIDADE_LEITOR", "Par"},
             {"CONTROLE_FLUXO_LEITOR", "software"}, {"ENVIAR_FEEDBACK_LEITOR_SERIAL", 1}, {"ATIVA_LEITOR_2", 1},
             {"PORTA_LEITOR_2", "com5"}, {"TIPO_LEITOR_2", "k"}, {"STRING_INICIO_LEITOR_2", "<"},
             {"STRING_FIM_LEITOR_2", ">"}, {"BITS_SEGUNDOS_LEITOR_2", 2400}, {"BITS_DADOS_LEITOR_2", 6},
             {"BITS_PARADA_LEITOR_2", 1.5}, {"PARIDADE_LEITOR_2", "marca"}, {"CONTROLE_FLUXO_LEITOR_2", "Hardware"},
             {"ENV_FEEDBACK_LEITOR_SERIAL_2", 2}, {"PORTA_LEITOR_PH", "com6"}, {"TIPO_LEITOR_PH", "p"},
             {"BITS_SEGUNDOS_LEITOR_PH", 1200}, {"BITS_DADOS_LEITOR_PH", 5}, {"BITS_PARADA_LEITOR_PH", 1},
             {"PARIDADE_LEITOR_PH", "nenhum"}, {"CONTROLE_FLUXO_LEITOR_PH", "SOFTWARE"}, {"UTILIZA_LEITOR_PH", 3},
             {"STRING_INICIO_LEITOR_PH", "["}, {"STRING_FIM_LEITOR_PH", "]"}, {"TAMANHO_MEDICAO_PH", 4},
             {"POSICAO_INICIO_MEDICAO_PH", 5}, {"NUMERO_DECIMAIS_MEDICAO_PH", 2},
             {"USA_SPOOL_IMPRESSAO_ETIQUETA", 1}, {"TERMINAL_SEM_PORTA_SERIAL", 1}, {"UTILIZA_RFID", 6},
             {"EQUIP_CLAS_CONFIRMACAO_AUTO", 1}, {"EQUIP_CLAS_CARC_INI_STR", "I"}, {"EQUIP_CLAS_CARC_FIM_STR", "F"},
             {"EQUIP_CLAS_PORTA", "com8"}, {"EQUIP_CLAS_BITS_SEGUNDOS", 19200}, {"EQUIP_CLAS_BITS_DADOS", 8},
             {"EQUIP_CLAS_BITS_PARADA", 1}, {"EQUIP_CLAS_PARIDADE", "ímpar"}, {"EQUIP_CLAS_CONTROLE_FLUXO", "x"},
             {"EQUIP_CLAS_INICIO_TOUCINHO", 11}, {"EQUIP_CLAS_TAMANHO_TOUCINHO", 12}, {"EQUIP_CLAS_INICIO_LOMBO", 13},
             {"EQUIP_CLAS_TAMANHO_LOMBO", 14}, {"EQUIP_CLAS_INICIO_PCM", 15}, {"EQUIP_CLAS_TAMANHO_PCM", 16},
             {"TROCAR_PROD_BALANCA_ZERADA", 1}, {"PORTA_IMPRESSORA_1", "lpt1"}, {"PORTA_IMPRESSORA_2", "Generic"},
             {"TERMINAL_DIF", 7}});
    // The model's name and routine come back upper-cased. FORMA_ENVIO_PESO here is overridden by
    // the scale row.
    modelo(4, {{"NOME_MODELO_BALANCA", "toledo"}, {"ROTINA", "t"}, {"FORMA_ENVIO_PESO", 2},
               {"POSICAO_INICIO_SEQ_PESAGEM", 20}, {"TAMANHO_SEQ_PESAGEM", 3}});
    // Scale item 21 points at model 4. Its values differ from the station's, so the source of each
    // field can be told apart.
    balanca(21, {{"ID_BALANCA", 4}, {"PADRAO", 1}, {"ARMAZENA_BUFFER", 0}, {"PORTA", "com3"}, {"SLEEP", 150},
                 {"CARACTER_ESTAB", "ST"}, {"CARACTER_ZERADA", "OS"}, {"MASCARA_STRING_PESO", "#0.000"},
                 {"UTILIZA_ESTABILIZACAO_BALANCA", 0}, {"TAMANHO_BUFFER", 17}, {"TAMANHO_STRING", 6},
                 {"NUMERO_DECIMAIS", 3}, {"INICIO_STRING", 2}, {"FIM_STRING", 13}, {"POSICOES_PESO", 4},
                 {"POSICOES_ESTAB", 2}, {"QUANTIDADE_VERIFICACAO_PESO", 5}, {"VARIACAO_VERIFICACAO_PESO", 0.5},
                 {"BITS_SEGUNDOS", 9600}, {"BITS_DADOS", 8}, {"BITS_PARADA", 1}, {"PARIDADE", "ÍMPAR"},
                 {"CONTROLE_FLUXO", "hardware"}, {"INTERVALO_PESO", 250}, {"FORMA_ENVIO_PESO", 1},
                 {"COMANDO_LEITURA_BALANCA", 5}, {"PROTOCOLO_CAPTURA_PESO", 1}, {"COMUNICACAO", "S"},
                 {"IP", "10.0.0.9"}, {"IP_PORTA", 4001}, {"DETECTAR_PORTA_SERIAL", 1}});

    // Loading by item id picks row 21 directly, ignoring PADRAO.
    const TParametrizacaoPeriferico p = CarregaParametrizacaoPeriferico(kEmpresa, kEstacao, 21);
    ASSERT_TRUE(p.Parametrizado);
    EXPECT_FALSE(p.ArmazenaBuffer);                 // the scale row's 0 wins over the station's 1
    // The name comes from the model, "toledo" upper-cased, not from the station's BALANCA column.
    EXPECT_EQ(p.Balanca, QStringLiteral("TOLEDO"));
    EXPECT_EQ(p.TipoRotinaBalanca, QStringLiteral("T"));
    // The scale row's "com3" is upper-cased and wins over the station's "com9".
    EXPECT_EQ(p.PortaComunicacao, QStringLiteral("COM3"));
    // SLEEP 150 from the scale row, over the station's 999.
    EXPECT_EQ(p.TempoEspera, 150);
    // Only the first character of CARACTER_ESTAB is kept, "ST" giving "S", and likewise "OS" gives
    // "O".
    EXPECT_EQ(p.CaracterEstab, QStringLiteral("S"));
    EXPECT_EQ(p.CaracterOsc, QStringLiteral("O"));
    EXPECT_EQ(p.MascaraStringPeso, QStringLiteral("#0.000"));
    // The scale's stabilisation flag comes from the scale row and the other one from the station
    // row, both 0 here.
    EXPECT_EQ(p.UtilizaEstabilizacaoBalanca, 0);
    EXPECT_EQ(p.UtilizaEstabilizacaoBalancao, 0);
    EXPECT_EQ(p.TamanhoBuffer, 17);
    EXPECT_EQ(p.TamanhoString, 6);
    EXPECT_EQ(p.NumeroDecimais, 3);
    // INICIO_STRING and FIM_STRING fill CaracterInicio and CaracterFim.
    EXPECT_EQ(p.CaracterInicio, 2);
    EXPECT_EQ(p.CaracterFim, 13);
    EXPECT_EQ(p.PosicoesInicioPeso, 4);
    EXPECT_EQ(p.PosicoesInicioEstab, 2);
    EXPECT_EQ(p.QuantidadeVerificacaoPeso, 5);
    EXPECT_EQ(p.VariacaoVerificacaoPeso, 0.0);     // 0.5 read as a whole number
    EXPECT_EQ(p.BitsSegundos, 9600);
    EXPECT_EQ(p.BitsDados, 8);
    EXPECT_EQ(p.BitsParada, 1.0);
    // The accented "ÍMPAR" maps to ppImpar. The parity text table at the end shows that the
    // unaccented spelling does not.
    EXPECT_EQ(p.Paridade, ppImpar);
    // "hardware" in lower case still maps to cfHardware.
    EXPECT_EQ(p.ControleFluxo, cfHardware);
    EXPECT_EQ(p.IntervaloPeso, 250);

    // Reader ports are upper-cased like the scale's port, but reader types keep their case.
    EXPECT_EQ(p.PortaComunicacaoLeitor, QStringLiteral("COM2"));
    EXPECT_EQ(p.TipoLeitor, QStringLiteral("s"));   // not upper-cased
    EXPECT_EQ(p.StringInicioLeitor, QStringLiteral("\x02"));
    EXPECT_EQ(p.StringFimLeitor, QStringLiteral("\r\n"));
    EXPECT_EQ(p.BitsSegundosLeitor, 4800);
    EXPECT_EQ(p.BitsDadosLeitor, 7);
    // A stop-bit value of 2 is held as the double 2.0.
    EXPECT_EQ(p.BitsParadaLeitor, 2.0);
    // "Par" with a capital letter maps to ppPar.
    EXPECT_EQ(p.ParidadeLeitor, ppPar);
    EXPECT_EQ(p.ControleFluxoLeitor, cfSoftware);
    EXPECT_EQ(p.EnviarFeedBackLeitorSerial, 1);

    EXPECT_EQ(p.FormaEnvioPeso, 1);                 // the scale row's, over the model's 2
    EXPECT_EQ(p.PosicaoInicioIndicadorPesagem, 20); // the model's, the row has none
    EXPECT_EQ(p.TamanhoIndicadorPesagem, 3);

    EXPECT_EQ(p.AtivaLeitor2, 1);
    EXPECT_EQ(p.PortaComunicacaoLeitor2, QStringLiteral("COM5"));
    EXPECT_EQ(p.TipoLeitor2, QStringLiteral("k"));
    EXPECT_EQ(p.StringInicioLeitor2, QStringLiteral("<"));
    EXPECT_EQ(p.StringFimLeitor2, QStringLiteral(">"));
    EXPECT_EQ(p.BitsSegundosLeitor2, 2400);
    EXPECT_EQ(p.BitsDadosLeitor2, 6);
    // Stop bits keep a fractional value, 1.5, unlike VARIACAO_VERIFICACAO_PESO.
    EXPECT_EQ(p.BitsParadaLeitor2, 1.5);
    // "marca" maps to ppMarca, and "Hardware" on the next line to cfHardware.
    EXPECT_EQ(p.ParidadeLeitor2, ppMarca);
    EXPECT_EQ(p.ControleFluxoLeitor2, cfHardware);
    EXPECT_EQ(p.EnviarFeedBackLeitorSerial2, 2);

    EXPECT_EQ(p.PortaComunicacaoLeitorPH, QStringLiteral("COM6"));
    EXPECT_EQ(p.TipoLeitorPH, QStringLiteral("p"));
    EXPECT_EQ(p.BitsSegundosLeitorPH, 1200);
    EXPECT_EQ(p.BitsDadosLeitorPH, 5);
    EXPECT_EQ(p.BitsParadaLeitorPH, 1.0);
    // "nenhum" and "SOFTWARE" show that case does not matter for these texts.
    EXPECT_EQ(p.ParidadeLeitorPH, ppNenhum);
    EXPECT_EQ(p.ControleFluxoLeitorPH, cfSoftware);
    EXPECT_EQ(p.TerminalPossuiLeitorPH, 3);
    EXPECT_EQ(p.StringInicioLeitorPH, QStringLiteral("["));
    EXPECT_EQ(p.StringFimLeitorPH, QStringLiteral("]"));
    EXPECT_EQ(p.TamanhoMedicaoPH, 4);
    EXPECT_EQ(p.PosicaoInicioMedicaoPH, 5);
    EXPECT_EQ(p.NumeroDecimaisMedicaoPH, 2);

    // USA_SPOOL_IMPRESSAO_ETIQUETA 1 becomes true.
    EXPECT_TRUE(p.UsaSpoolImpressaoEtiqueta);
    EXPECT_EQ(p.TerminalSemPortaSerial, 1);
    EXPECT_EQ(p.utilizaRFID, 6);

    EXPECT_TRUE(p.EquipClasConfirmacaoAuto);
    EXPECT_EQ(p.EquipClasCarcIniStr, QStringLiteral("I"));
    EXPECT_EQ(p.EquipClasCarcFimStr, QStringLiteral("F"));
    EXPECT_EQ(p.EquipClasPortaComunicacao, QStringLiteral("COM8"));
    EXPECT_EQ(p.EquipClasBitsSegundos, 19200);
    EXPECT_EQ(p.EquipClasBitsDados, 8);
    EXPECT_EQ(p.EquipClasBitsParada, 1.0);
    // "ímpar" maps to ppImpar, and the unknown flow text "x" falls back to cfNenhum.
    EXPECT_EQ(p.EquipClasParidade, ppImpar);
    EXPECT_EQ(p.EquipClasControleFluxo, cfNenhum);
    EXPECT_EQ(p.PosicaoInicialToucinho, 11);
    EXPECT_EQ(p.TamanhoToucinho, 12);
    EXPECT_EQ(p.PosicaoInicialLombo, 13);
    EXPECT_EQ(p.TamanhoLombo, 14);
    EXPECT_EQ(p.PosicaoCarneMagra, 15);
    EXPECT_EQ(p.TamanhoCarneMagra, 16);

    // COMANDO_LEITURA_BALANCA 5 lands in ComandoLeituraPrix.
    EXPECT_EQ(p.ComandoLeituraPrix, 5);
    EXPECT_EQ(p.protocoloBalancaPrix, 1);
    EXPECT_EQ(p.trocarProdBalancaZerada, 1);
    EXPECT_EQ(p.protocoloCapturaPeso, 1);
    // Printer ports keep their case, "lpt1" included.
    EXPECT_EQ(p.portaImpressora1, QStringLiteral("lpt1"));
    EXPECT_EQ(p.portaImpressora2, QStringLiteral("Generic"));
    EXPECT_EQ(p.balancaComunicacao, QStringLiteral("S"));
    EXPECT_EQ(p.balancaIP, QStringLiteral("10.0.0.9"));
    // IP_PORTA 4001 fits the signed 16-bit field unchanged.
    EXPECT_EQ(p.balancaIpPorta, 4001);
    EXPECT_EQ(p.terminalDIF, 7);
    EXPECT_EQ(p.detectar_porta_serial, 1);
    // The ids are QVariants and are compared as doubles.
    EXPECT_EQ(p.id_parametro_balanca_item.toDouble(), 21.0);
    EXPECT_EQ(p.id_parametro_balanca.toDouble(), 10.0);
}

TEST_F(ParametrizacaoTest, ColunaNulaDaBalancaUsaADaEstacao)
{
    // Station values that a mostly empty scale row should fall back to.
    estacao({{"BALANCA", "lider"}, {"PORTA", "com1"}, {"SLEEP", 80}, {"CARACTER_ESTAB", "E"},
             {"BITS_SEGUNDOS", 4800}, {"BITS_PARADA", 2}, {"PARIDADE", "par"}, {"CONTROLE_FLUXO", "software"},
             {"VARIACAO_VERIFICACAO_PESO", 3}});
    // The scale row has no ID_BALANCA, so no model is joined, and only PADRAO and BITS_SEGUNDOS
    // are set.
    balanca(30, {{"PADRAO", 1}, {"BITS_SEGUNDOS", 19200}});   // no model, almost every column null

    const TParametrizacaoPeriferico p = CarregaParametrizacaoPerifericoPadrao(kEmpresa, kEstacao);
    ASSERT_TRUE(p.Parametrizado);
    // With no model, the name comes from the station's "lider", upper-cased.
    EXPECT_EQ(p.Balanca, QStringLiteral("LIDER"));
    // Without a model routine, the routine type is "G".
    EXPECT_EQ(p.TipoRotinaBalanca, QStringLiteral("G"));
    EXPECT_EQ(p.PortaComunicacao, QStringLiteral("COM1"));
    EXPECT_EQ(p.TempoEspera, 80);
    EXPECT_EQ(p.CaracterEstab, QStringLiteral("E"));
    // The row's own 19200 wins over the station's 4800, since only null columns fall back.
    EXPECT_EQ(p.BitsSegundos, 19200);
    EXPECT_EQ(p.BitsParada, 2.0);
    EXPECT_EQ(p.Paridade, ppPar);
    EXPECT_EQ(p.ControleFluxo, cfSoftware);
    // The station's whole number 3 comes through as 3.0.
    EXPECT_EQ(p.VariacaoVerificacaoPeso, 3.0);
    // Null on both rows gives 0.
    EXPECT_EQ(p.TamanhoBuffer, 0);
    EXPECT_EQ(p.id_parametro_balanca_item.toDouble(), 30.0);
}

// A station row with no scale rows still counts as parametrised, with the port taken from the
// station.
TEST_F(ParametrizacaoTest, EstacaoSemBalancasTemUmaLinha)
{
    estacao({{"PORTA", "COM4"}, {"PARIDADE", ""}, {"CONTROLE_FLUXO", ""}});
    const TParametrizacaoPeriferico p = CarregaParametrizacaoPerifericoPadrao(kEmpresa, kEstacao);
    ASSERT_TRUE(p.Parametrizado);
    EXPECT_EQ(p.PortaComunicacao, QStringLiteral("COM4"));
    EXPECT_EQ(p.TipoRotinaBalanca, QStringLiteral("G"));
    EXPECT_EQ(p.Paridade, ppEspaco);    // empty parity text
    EXPECT_EQ(p.ControleFluxo, cfNenhum);
    EXPECT_EQ(p.balancaComunicacao, QString());
    // No scale row means an item id of 0.0, while the station id is still read.
    EXPECT_EQ(p.id_parametro_balanca_item.toDouble(), 0.0);
    EXPECT_EQ(p.id_parametro_balanca.toDouble(), 10.0);
    EXPECT_EQ(p.UtilizaEstabilizacaoBalanca, 0);   // null column: 0, not the initial 1
}

// PADRAO 1 decides the default load, an explicit id picks that row, and an unknown id or station
// leaves Parametrizado false.
TEST_F(ParametrizacaoTest, EscolhaDaBalanca)
{
    estacao();
    balanca(41, {{"PADRAO", 0}, {"PORTA", "COM5"}});
    balanca(42, {{"PADRAO", 1}, {"PORTA", "COM6"}});
    EXPECT_EQ(CarregaParametrizacaoPerifericoPadrao(kEmpresa, kEstacao).PortaComunicacao, QStringLiteral("COM6"));
    EXPECT_EQ(CarregaParametrizacaoPeriferico(kEmpresa, kEstacao, 41).PortaComunicacao, QStringLiteral("COM5"));
    // Id 99 has no row, so nothing is loaded.
    EXPECT_FALSE(CarregaParametrizacaoPeriferico(kEmpresa, kEstacao, 99).Parametrizado);
    EXPECT_FALSE(CarregaParametrizacaoPerifericoPadrao(kEmpresa, QStringLiteral("OUTRA")).Parametrizado);
}

TEST(ParametrizacaoTextos, ParidadeEControleDeFluxo)
{
    // Matching ignores case, but an accent counts. "IMPAR" and "impar" without the accent fall
    // through to ppEspaco, as does any unmatched text, the empty one included.
    const std::pair<const char*, TParidadePeriferico> paridades[] = {
        {"NENHUM", ppNenhum}, {"nenhum", ppNenhum}, {"Par", ppPar},     {"ÍMPAR", ppImpar}, {"ímpar", ppImpar},
        {"IMPAR", ppEspaco},  {"impar", ppEspaco},  {"marca", ppMarca}, {"ESPAÇO", ppEspaco}, {"", ppEspaco}};
    for (const auto& [texto, esperado] : paridades)
        EXPECT_EQ(ParidadeDeTexto(QString::fromUtf8(texto)), esperado) << texto;
    // Unmatched flow texts such as "XON" or the empty text fall back to cfNenhum.
    const std::pair<const char*, TControleFluxo> fluxos[] = {
        {"NENHUM", cfNenhum}, {"hardware", cfHardware}, {"Software", cfSoftware}, {"", cfNenhum}, {"XON", cfNenhum}};
    for (const auto& [texto, esperado] : fluxos)
        EXPECT_EQ(ControleFluxoDeTexto(QString::fromUtf8(texto)), esperado) << texto;
}

} // namespace
