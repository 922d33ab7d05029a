// The print date and the traceability display that product entry sets up: who may change
// the date, the date a portioned barcode or the slaughter date imposes, the check box and
// labels that switch it, and the refusal of a date after the server's day.
#include "station/FluxoProdutoWidgets.h"

#include "session/Lookups.h"
#include "session/Operator.h"
#include "station/produto/RegrasProduto.h"
#include "station/produto/VerificacoesProduto.h"

#include <QAbstractButton>
#include <QDateTimeEdit>
#include <QTimer>

namespace etq::station {

using namespace widgets_produto;

void FluxoProduto::ConfiguraDataImpressao()
{
    const ContextoProduto c = contexto_();
    dados_.permite_alterar_data_impressa = usuarioAlteraDataImpressa(session::UsuarioBanco());
    dados_.dataImpressaoHabilitada =
        dataImpressaoAlteravel(c.origemLogin == QLatin1String("T"), c.permiteAltDtImpresSdPrd,
                               !dados_.detalhes.DATA_ETIQUETA.isNull(), dados_.permite_alterar_data_impressa,
                               dados_.DataProducaoDataAbate, dados_.leituraEtiquetaPorcionado);
    if (auto* marca = w<QAbstractButton>("Checkbox_Data")) {
        marca->setEnabled(dados_.dataImpressaoHabilitada);
        marca->setChecked(dados_.dataImpressaoHabilitada);
        // Checking the box by program switches the date as a click does.
        Checkbox_DataClick();
    }
    auto* data = w<QDateTimeEdit>("AdrockDateTimeEdit1");
    if (dados_.leituraEtiquetaPorcionado) {
        dados_.dataImpressao = dados_.etiquetaPorcionado.dataProducao;
        dados_.dataImpressaoFixa = true;
        if (data) {
            data->setDateTime(dados_.dataImpressao);
            data->setEnabled(false);
        }
        if (auto* fixa = w<QAbstractButton>("cbDataFixa"))
            fixa->setChecked(true);
    } else if (dados_.DataProducaoDataAbate) {
        dados_.dataImpressao = dados_.detalhes.DATA_ABATE.isNull() ? session::DataHoraServidor()
                                                                    : dados_.detalhes.DATA_ABATE.toDateTime();
        if (data)
            data->setDateTime(dados_.dataImpressao);
    }

    // Traceability pieces: shown while piece control applies to the chosen order.
    if (QWidget* grupo = w<QWidget>("gbRastreabilidadePc"))
        grupo->setVisible(dados_.utilizaControlePC);
    if (dados_.utilizaControlePC && dados_.detalhes.aberto) {
        BuscaRastreabilidade(dados_.detalhes.CODIGO_PRODUTO, dados_.detalhes.ID_ITEM_TABELA_PCP);
    } else {
        dados_.rastreabilidade.reset();
        dados_.rastreabilidadeProduto.clear();
        dados_.rastreabilidadeItem = QVariant();
        mostraRastreabilidade();
    }
}

void FluxoProduto::Checkbox_DataClick()
{
    auto* marca = w<QAbstractButton>("Checkbox_Data");
    const bool marcada = marca && marca->isChecked();
    if (QWidget* data = w<QWidget>("AdrockDateTimeEdit1"))
        data->setEnabled(marcada);
    if (QWidget* fixa = w<QWidget>("cbDataFixa"))
        fixa->setEnabled(marcada);
}

namespace {

// A label toggles its check box when the box can be used.
bool alterna(QAbstractButton* caixa)
{
    if (!caixa || !caixa->isEnabled() || !caixa->isVisible())
        return false;
    caixa->setChecked(!caixa->isChecked());
    return true;
}

} // namespace

void FluxoProduto::lblDataImpressaoClick()
{
    if (alterna(w<QAbstractButton>("Checkbox_Data")))
        Checkbox_DataClick();
}

void FluxoProduto::lblFixarClick()
{
    if (alterna(w<QAbstractButton>("cbDataFixa")))
        dados_.dataImpressaoFixa = w<QAbstractButton>("cbDataFixa")->isChecked();
}

void FluxoProduto::AdrockDateTimeEdit1PropertiesChange()
{
    if (auto* data = w<QDateTimeEdit>("AdrockDateTimeEdit1"))
        dados_.dataImpressao = data->dateTime();
    emit dataAlterada();
}

bool FluxoProduto::AdrockDateTimeEdit1Exit()
{
    auto* data = w<QDateTimeEdit>("AdrockDateTimeEdit1");
    if (!data)
        return true;
    emit dataConfirmada();
    const QDateTime servidor = session::DataHoraServidor();
    if (data->date() <= servidor.date()) {
        dados_.dataImpressao = data->dateTime();
        return true;
    }
    session::Message m;
    m.text = QStringLiteral(" Data Não Pode Ser Maior Que A Atual !");
    m.icon = session::MessageIcon::Error;
    session::askOperator(m);
    data->setDateTime(servidor);
    dados_.dataImpressao = servidor;
    // The operator stays in the field.
    QPointer<QDateTimeEdit> campo(data);
    QTimer::singleShot(0, data, [campo] {
        if (campo && campo->isEnabled() && campo->isVisible())
            campo->setFocus(Qt::OtherFocusReason);
    });
    return false;
}

} // namespace etq::station
