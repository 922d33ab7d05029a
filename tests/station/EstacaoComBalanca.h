#pragma once
// The station on a plant whose scale is scale-sim over TCP, speaking the generic
// protocol ("E" stable, three decimals), with an order item that has a production lot
// and a classic layout printing the box number, and a real printer file. The tests of
// the whole road start from here: production started, a product named, boxes put on the
// scale.
#include "SimuladorTeste.h"
#include "StationTest.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace etq::test {

class EstacaoComBalanca : public StationTest {
protected:
    void TearDown() override
    {
        StationTest::TearDown();
        if (!impressora.isEmpty())
            QFile::remove(impressora);
        sim_.reset();
    }

    // The plant, with the line's columns; the scale-sim is started first.
    void montaPlanta(const Cols& linhaCols = {})
    {
        sim_ = std::make_unique<SimuladorTeste>(
            QStringList{QStringLiteral("--tcp"), QStringLiteral("127.0.0.1:0"), QStringLiteral("--protocol"),
                        QStringLiteral("generic")});
        ASSERT_TRUE(sim_->pronto());
        Cols c{{"CARACTER_ESTAB", QStringLiteral("E")}, {"UTILIZA_ESTABILIZACAO_BALANCA", 1}, {"TAMANHO_STRING", 7},
               {"NUMERO_DECIMAIS", 3}, {"INICIO_STRING", 2}, {"FIM_STRING", 3}, {"QUANTIDADE_VERIFICACAO_PESO", 3},
               {"PROTOCOLO_CAPTURA_PESO", 0}, {"DETECTAR_PORTA_SERIAL", 0}, {"TAMANHO_BUFFER", 8},
               {"POSICOES_ESTAB", 1}, {"POSICOES_PESO", 2}, {"IP_PORTA", sim_->porta()}};
        plantaPadrao(linhaCols, c);
        db().parameters(empresa, {{"DIAS_LIMITE_PRODUCAO", 5}});
        const qint64 lote = db().lot();
        const qint64 layout = db().layout();
        const qint64 registro = db().layoutRegister(layout);
        db().layoutField(registro, {{"TIPO", QStringLiteral("V")}, {"CONTEUDO", QStringLiteral("NUMERO_CAIXA")}});
        db().update("ORBIS_PCP.ITEM_TABELA_PCP", {{"ID_LAYOUT_EXP", layout}, {"ID_PARAMETRO_LOTE", lote}},
                    "ID_ITEM_TABELA_PCP = :i", {{"i", ordem.item}});
        impressora = QDir::temp().filePath(
            QStringLiteral("etq-estacao-%1-%2.txt").arg(QCoreApplication::applicationPid()).arg(quintptr(this)));
        QFile::remove(impressora);
    }

    // The station opened on the plant, printing to the printer file, production started
    // (F1) and the product typed into its field; false when the product did not load.
    bool abreENomeiaProduto()
    {
        abreEstacao();
        login().ComboBox1->setEditText(impressora);
        w<QPushButton>("B_Producao")->click();
        auto* campo = w<QLineEdit>("Edit2");
        campo->setFocus();
        QTest::keyClicks(campo, QString::number(1000 + produto));
        QTest::keyClick(campo, Qt::Key_Return);
        return esperaAte([&] { return !w<QLabel>("Label5")->text().trimmed().isEmpty(); });
    }

    // A box goes on the scale: the swinging empty scale arms the weighing, the load
    // settles at kg.
    void poeCaixa(const char* kg)
    {
        sim_->comanda("w 0\nmoving\n");
        QTest::qWait(300);
        sim_->comanda(QByteArray("w ").append(kg).append("\nmoving\n").constData());
        QTest::qWait(300);
        sim_->comanda("stable\n");
    }

    SimuladorTeste& sim() { return *sim_; }

    QString impressora;

private:
    std::unique_ptr<SimuladorTeste> sim_;
};

} // namespace etq::test
