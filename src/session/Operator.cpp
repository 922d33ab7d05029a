/*
 * Holds the installed OperatorChannel in an atomic pointer and sends every operator message
 * through it. With none installed, askOperator logs caption and text and returns the message's
 * default button without waiting. The channel is stored, never deleted here, so its installer
 * keeps it alive while it is installed.
 */
#include "session/Operator.h"

#include <QDebug>

#include <atomic>

namespace etq::session {

namespace {
std::atomic<OperatorChannel*> g_channel{nullptr};
}

void setOperatorChannel(OperatorChannel* channel) { g_channel.store(channel); }

OperatorChannel* operatorChannel() { return g_channel.load(); }

Answer askOperator(const Message& message)
{
    if (OperatorChannel* channel = g_channel.load())
        return channel->show(message);
    qWarning().noquote() << "operator message (no screen):" << message.caption << message.text;
    return message.defaultButton;
}

void tellOperator(const QString& text, const QString& caption, MessageIcon icon)
{
    Message m;
    m.text = text;
    m.caption = caption;
    m.icon = icon;
    // The answer is dropped: these shorthands show OK-only boxes.
    askOperator(m);
}

void warnOperator(const QString& text, const QString& caption)
{
    tellOperator(text, caption, MessageIcon::Warning);
}

} // namespace etq::session
