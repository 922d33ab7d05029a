#pragma once
// A sunken panel that can carry a message of its own, drawn in the middle of it.
#include <QFrame>

namespace etq::dialogs {

class CaptionPanel : public QFrame {
    Q_OBJECT
public:
    explicit CaptionPanel(QWidget* parent = nullptr);

    QString caption() const { return caption_; }
    void setCaption(const QString& caption);
    QColor captionColor() const { return color_; }
    void setCaptionColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
    QColor color_;
};

} // namespace etq::dialogs
