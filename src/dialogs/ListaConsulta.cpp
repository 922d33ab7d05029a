/*
 * Binds a non-editable combo box to a query. recarrega copies each row's list field as text and
 * its key field as item data, so an item's index equals its row number. Choosing or setting an
 * entry moves the query to that row. Optional callbacks run after each move (aposMover), after the
 * operator picks from the list (aoFecharLista), and when the focus leaves other than to the pop-up
 * (aoSair).
 */
#include "dialogs/ListaConsulta.h"

#include "db/Query.h"
#include "dialogs/ErrorReporting.h"

#include <QFocusEvent>

namespace etq::dialogs {

namespace {

bool numero(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

} // namespace

// A null on either side never matches, even two nulls. When either value is numeric both are
// compared as doubles, so key 5 matches "5" and 5.0; otherwise the texts are compared.
bool mesmaChave(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return false;
    if (numero(a) || numero(b)) {
        bool okA = false;
        bool okB = false;
        const double x = a.toDouble(&okA);
        const double y = b.toDouble(&okB);
        return okA && okB && x == y;
    }
    return a.toString() == b.toString();
}

ListaConsulta::ListaConsulta(db::Query& query, const QString& campoChave, const QString& campoLista,
                             QWidget* parent)
    : QComboBox(parent), query_(query), campoChave_(campoChave), campoLista_(campoLista)
{
    setEditable(false);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(24);
    connect(this, &QComboBox::activated, this, &ListaConsulta::escolhido);
}

void ListaConsulta::recarrega()
{
    // Signals are blocked while the list is rebuilt, so no index-change signal fires during it;
    // the list ends with nothing selected.
    QSignalBlocker quiet(this);
    clear();
    if (query_.isOpen()) {
        const int chave = query_.fieldIndex(campoChave_);
        const int lista = query_.fieldIndex(campoLista_);
        // A missing field leaves the text empty or the key null, and a null key never matches in
        // defineChave.
        for (int linha = 0; linha < query_.recordCount(); ++linha)
            addItem(lista < 0 ? QString() : query_.value(linha, lista).toString(),
                    chave < 0 ? QVariant() : query_.value(linha, chave));
    }
    setCurrentIndex(-1);
}

void ListaConsulta::defineChave(const QVariant& chave)
{
    int encontrado = -1;
    for (int i = 0; i < count(); ++i) {
        if (mesmaChave(itemData(i), chave)) {
            encontrado = i;
            break;
        }
    }
    {
        // The selection is set silently; an unknown key clears it to -1 and leaves the query where
        // it was.
        QSignalBlocker quiet(this);
        setCurrentIndex(encontrado);
    }
    if (encontrado >= 0)
        moveConsulta(encontrado);
}

QVariant ListaConsulta::chave() const
{
    return currentIndex() < 0 ? QVariant() : currentData();
}

void ListaConsulta::escolhido(int indice)
{
    guarded([&] {
        if (indice >= 0)
            moveConsulta(indice);
        if (aoFecharLista)
            aoFecharLista();
    });
}

void ListaConsulta::moveConsulta(int linha)
{
    // The entries are the query's rows in order, so the entry's index is the row.
    if (!query_.isOpen() || linha >= query_.recordCount())
        return;
    query_.setRecNo(linha);
    if (aposMover)
        aposMover();
}

void ListaConsulta::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    // Opening the drop-down takes the focus to the pop-up for a moment: that is no exit.
    if (event->reason() == Qt::PopupFocusReason)
        return;
    if (aoSair)
        guarded([&] { aoSair(); });
}

} // namespace etq::dialogs
