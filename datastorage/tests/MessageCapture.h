/*
 * Takes over Qt's process-wide message handler while an object lives and stores the type and text
 * of what arrives, in order. The handler is a plain function, so it finds its object through one
 * static pointer. That allows one live capture at a time. Copying is disabled because the pointer
 * names one particular object.
 */
#pragma once
// Collects the Qt log messages of a test while it lives.

#include <QString>
#include <QtGlobal>

#include <string>
#include <vector>

class MessageCapture {
public:
    struct Message {
        QtMsgType type;
        std::string text;
    };

    MessageCapture() : previous_(qInstallMessageHandler(&MessageCapture::handler)) { current() = this; }
    ~MessageCapture()
    {
        // The earlier handler returns before the pointer is cleared. A call that still reaches
        // handler() afterwards finds null and drops its message.
        qInstallMessageHandler(previous_);
        current() = nullptr;
    }
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    const std::vector<Message>& messages() const { return messages_; }
    std::vector<std::string> texts(QtMsgType type) const
    {
        std::vector<std::string> r;
        for (const auto& m : messages_)
            if (m.type == type)
                r.push_back(m.text);
        return r;
    }
    void clear() { messages_.clear(); }

private:
    static MessageCapture*& current()
    {
        static MessageCapture* c = nullptr;
        return c;
    }
    static void handler(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        if (MessageCapture* c = current())
            c->messages_.push_back({type, text.toStdString()});
    }

    QtMessageHandler previous_;
    std::vector<Message> messages_;
};
