#pragma once
// The older search dialog: as TF_PesquisaGlobal5, without an initial ordering, with
// "Contendo" first in the operator list and a "&Pesquisar" button.
#include "dialogs/TF_PesquisaGlobal5.h"

namespace etq::dialogs {

class TF_PesquisaGlobal2 : public TF_PesquisaGlobal5 {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(QWidget* parent = nullptr);

    QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                  pgStyle Style);
};

} // namespace etq::dialogs
