/*
 * Builds a stand-alone widget holding the product-entry controls under the station's object names,
 * so they can be driven by name or through public pointers without the full station form. The
 * constructor creates each control, names it, stacks it in one vertical layout, and stores it in a
 * public member. The four piece labels sit in a horizontal row inside the traceability group box.
 * It then sets the starting state: panels and group box hidden, and the product field, search
 * button and label field disabled.
 */
#pragma once
// The controls of the station form that product entry drives, named as on the station,
// on a small form of their own: product field, piece quantity, description, lot labels,
// order combo, order-label field, buttons and panels. Tests drive them with keys as an
// operator would.
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWidget>

#include <utility>

namespace etq::test {

class FormularioProduto : public QWidget {
public:
    FormularioProduto()
    {
        // The form carries the station window's object name, so a lookup by that name finds this
        // widget.
        setObjectName(QStringLiteral("TF_ImpressaoEtiquetas"));
        auto* l = new QVBoxLayout(this);
        // The lambda names the widget, appends it to the vertical layout and returns it as
        // QWidget*. The static_casts that follow restore the type each control was created with.
        auto add = [&](QWidget* w, const char* nome) {
            w->setObjectName(QString::fromLatin1(nome));
            l->addWidget(w);
            return w;
        };
        B_Producao = static_cast<QPushButton*>(add(new QPushButton(QStringLiteral("<F1> Produção")), "B_Producao"));
        b_parar = static_cast<QPushButton*>(add(new QPushButton(QStringLiteral("<F12> Parar")), "b_parar"));
        edtEtiqueta = static_cast<QLineEdit*>(add(new QLineEdit, "edtEtiqueta"));
        cmbPrioridadeOP = static_cast<QComboBox*>(add(new QComboBox, "cmbPrioridadeOP"));
        Edit2 = static_cast<QLineEdit*>(add(new QLineEdit, "Edit2"));
        SpeedButton1 = static_cast<QPushButton*>(add(new QPushButton(QStringLiteral("Pesquisa Produto")), "SpeedButton1"));
        AdrockSpinEdit1 = static_cast<QSpinBox*>(add(new QSpinBox, "AdrockSpinEdit1"));
        // QSpinBox defaults to a maximum of 99, so the piece quantity's range is widened to
        // 0–9999.
        AdrockSpinEdit1->setRange(0, 9999);
        Label5 = static_cast<QLabel*>(add(new QLabel, "Label5"));
        Label22 = static_cast<QLabel*>(add(new QLabel, "Label22"));
        Label16 = static_cast<QLabel*>(add(new QLabel, "Label16"));
        Label17 = static_cast<QLabel*>(add(new QLabel, "Label17"));
        lblDataImpressao = static_cast<QLabel*>(add(new QLabel(QStringLiteral("&Data Impressão")), "lblDataImpressao"));
        Checkbox_Data = static_cast<QCheckBox*>(add(new QCheckBox(QStringLiteral("Data Impressão")), "Checkbox_Data"));
        AdrockDateTimeEdit1 = static_cast<QDateTimeEdit*>(add(new QDateTimeEdit, "AdrockDateTimeEdit1"));
        cbDataFixa = static_cast<QCheckBox*>(add(new QCheckBox(QStringLiteral("Fixar")), "cbDataFixa"));
        CheckBox2 = static_cast<QCheckBox*>(add(new QCheckBox(QStringLiteral("Pesagem Automática")), "CheckBox2"));
        // The panels are plain QWidgets; only their visibility is used.
        pnlParar = add(new QWidget, "pnlParar");
        pnlLoteAbate = add(new QWidget, "pnlLoteAbate");
        pnlDataAbate = add(new QWidget, "pnlDataAbate");
        gbRastreabilidadePc = add(new QGroupBox(QStringLiteral("Rastreabilidade Peças")), "gbRastreabilidadePc");
        auto* pecas = new QHBoxLayout(gbRastreabilidadePc);
        // Each pair holds a member's address and its object name. Writing through the address
        // fills that member, so these four labels get their pointers here rather than from add.
        for (auto [rotulo, nome] : {std::pair{&lblPecasTotais, "lblPecasTotais"},
                                    std::pair{&lblPecasProduzidas, "lblPecasProduzidas"},
                                    std::pair{&lblPecasProduzidasGrupo, "lblPecasProduzidasGrupo"},
                                    std::pair{&lblPecasRestante, "lblPecasRestante"}}) {
            *rotulo = new QLabel(gbRastreabilidadePc);
            (*rotulo)->setObjectName(QString::fromLatin1(nome));
            // These labels belong to the group box's row, not the vertical layout, so hiding the
            // group box hides them too.
            pecas->addWidget(*rotulo);
        }
        // The panels and the piece group start hidden.
        pnlParar->hide();
        pnlLoteAbate->hide();
        pnlDataAbate->hide();
        gbRastreabilidadePc->hide();
        // The product field, search button and label field start disabled, so keys typed into them
        // do nothing until something enables them.
        Edit2->setEnabled(false);
        SpeedButton1->setEnabled(false);
        edtEtiqueta->setEnabled(false);
        resize(420, 820);
    }

    // The widgets are children of the form through the layout and are deleted with it.
    QPushButton* B_Producao;
    QPushButton* b_parar;
    QLineEdit* edtEtiqueta;
    QComboBox* cmbPrioridadeOP;
    QLineEdit* Edit2;
    QPushButton* SpeedButton1;
    QSpinBox* AdrockSpinEdit1;
    QLabel* Label5;
    QLabel* Label22;
    QLabel* Label16;
    QLabel* Label17;
    QLabel* lblDataImpressao;
    QCheckBox* Checkbox_Data;
    QDateTimeEdit* AdrockDateTimeEdit1;
    QCheckBox* cbDataFixa;
    QCheckBox* CheckBox2;
    QWidget* pnlParar;
    QWidget* pnlLoteAbate;
    QWidget* pnlDataAbate;
    QWidget* gbRastreabilidadePc;
    QLabel* lblPecasTotais = nullptr;
    QLabel* lblPecasProduzidas = nullptr;
    QLabel* lblPecasProduzidasGrupo = nullptr;
    QLabel* lblPecasRestante = nullptr;
};

} // namespace etq::test
