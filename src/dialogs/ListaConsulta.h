#pragma once
// A drop-down list over a query's rows (the data-aware lookup list of the screens): it
// shows one field and keys each entry by another. Choosing an entry moves the query's
// current row to it, so the current row is the operator's choice; setting a key that is
// not in the list leaves the list without a selection and the query where it was.
#include <QComboBox>
#include <QString>
#include <QVariant>

#include <functional>

namespace etq::db {
class Query;
}

namespace etq::dialogs {

class ListaConsulta : public QComboBox {
    Q_OBJECT
public:
    ListaConsulta(db::Query& query, const QString& campoChave, const QString& campoLista,
                  QWidget* parent = nullptr);

    // Refills the entries from the query's rows (call after the query was opened or
    // closed); no entry is selected until a key is set.
    void recarrega();

    // Selects the entry with that key and moves the query to its row (running
    // aposMover); without such an entry, clears the selection and leaves the query alone.
    void defineChave(const QVariant& chave);
    // The key of the selected entry; null when none is selected.
    QVariant chave() const;

    // Runs after the list moved the query's current row (the dataset's "after scroll").
    std::function<void()> aposMover;
    // Runs after the operator chose an entry from the list ("close up").
    std::function<void()> aoFecharLista;
    // Runs when the list loses the focus ("exit").
    std::function<void()> aoSair;

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void escolhido(int indice);
    void moveConsulta(int linha);

    db::Query& query_;
    QString campoChave_;
    QString campoLista_;
};

// Two keys name the same row: numbers compare as numbers, anything else as text.
bool mesmaChave(const QVariant& a, const QVariant& b);

} // namespace etq::dialogs
