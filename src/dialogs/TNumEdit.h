#pragma once
// An edit box for numbers. Without the focus it shows the value formatted (fixed
// decimals, thousands separators, placed by the alignment); with the focus the operator
// edits the plain number: only digits, one decimal separator and a sign toggle get in.
#include <QLineEdit>

#include <functional>

namespace etq::dialogs {

class TNumEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(int Decimals READ decimals WRITE setDecimals)
    Q_PROPERTY(bool ShowSeparator READ showSeparator WRITE setShowSeparator)
    Q_PROPERTY(double MaxValue READ maxValue WRITE setMaxValue)
    Q_PROPERTY(double MinValue READ minValue WRITE setMinValue)
    Q_PROPERTY(double Value READ value WRITE setValue)
public:
    explicit TNumEdit(QWidget* parent = nullptr);

    // The station writes numbers with "." and groups thousands with ",".
    static QChar decimalSeparator();
    static QChar thousandSeparator();
    static void setSeparators(QChar decimal, QChar thousands);

    int decimals() const { return decimals_; }
    void setDecimals(int decimals);
    bool showSeparator() const { return showSeparator_; }
    void setShowSeparator(bool show);
    double maxValue() const { return maxValue_; }
    void setMaxValue(double v) { maxValue_ = v; }
    double minValue() const { return minValue_; }
    void setMinValue(double v) { minValue_ = v; }
    // Called when the operator leaves the box with a value outside the range.
    void setOnOutOfRange(std::function<void(TNumEdit&)> handler) { onOutOfRange_ = std::move(handler); }

    double value() const;
    void setValue(double value);

    // What the box shows while it has no focus.
    QString formattedText() const;
    // Both range ends 0 means no range.
    bool hasRange() const { return !(minValue_ == 0 && maxValue_ == 0); }
    bool inRange() const;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString plainText(double value) const;
    bool wholeTextSelected() const;
    void refuse();
    void toggleSign();
    void typeSeparator();
    void typeDigit(QChar digit);

    int decimals_ = 2;
    bool showSeparator_ = true;
    double maxValue_ = 0;
    double minValue_ = 0;
    std::function<void(TNumEdit&)> onOutOfRange_;
    bool selectOnClick_ = false;
};

} // namespace etq::dialogs
