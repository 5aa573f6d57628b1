#pragma once

#include <string>
#include <string_view>
#include <utility>

#include <QString>
#include <QWidget>

namespace vq {

// A read-only, right-aligned, borderless line of text that stays quick with millions of
// characters: it keeps the text as given in UTF-8 and only converts, measures and paints the
// characters that can be seen. The end of the text shows first. A caret, at the end with each new
// text, moves with Left, Right, Ctrl+Left, Ctrl+Right, Home and End, is told to assistive
// technology and scrolls the text with it. Ctrl+C or the context menu copy it all; the context
// menu (the Menu key, Shift+F10) also offers "Paste". A notice can stand over the text's left
// end until the text changes or a key is pressed.
class OutputDisplay : public QWidget
{
    Q_OBJECT

public:
    explicit OutputDisplay(QWidget* parent = nullptr);

    const std::string& utf8() const { return m_text; }
    // The whole text converted; two million characters take some milliseconds.
    QString text() const;
    // Characters from to to (UTF-16 offsets; to -1 for the end), converted alone.
    QString text(qsizetype from, qsizetype to) const;
    qsizetype length() const { return m_length; }
    void setText(std::string_view utf8);
    void setTextColour(const QColor& colour);
    // The byte offsets in utf8() of the first and one-past-last characters painted now.
    std::pair<std::size_t, std::size_t> visibleRange() const;
    // The caret, in characters as assistive technology counts them (UTF-16 units).
    qsizetype caretPosition() const { return m_caret; }
    void setCaretPosition(qsizetype position);
    // Shown over the text's left end, in the error colour; empty to remove it.
    void setNotice(const QString& notice);
    const QString& notice() const { return m_notice; }

signals:
    // "Paste" was chosen on the context menu; what a paste means is the owner's to decide.
    void pasteRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QRectF textArea() const;
    // The byte offset after as many whole characters from start as the text area shows.
    std::size_t endOfWhatFitsFrom(std::size_t start) const;
    // The most bytes that can hide on the right: the text's beginning then shows.
    std::size_t mostHiddenRight() const;
    void scrollTo(std::size_t hiddenRight);
    // Scrolls as little as keeps the caret in sight.
    void scrollToCaret();
    std::size_t byteOffset(qsizetype position) const;
    qsizetype wordStep(int direction) const;
    void showMenu(const QPoint& at, bool fromKeyboard);
    QPoint caretPoint() const;
    void copy() const;

    std::string m_text;
    bool m_ascii = true;
    qsizetype m_length = 0;        // in UTF-16 units, as assistive technology counts
    std::size_t m_hiddenRight = 0; // bytes scrolled out of sight on the right
    qsizetype m_caret = 0;
    bool m_caretShown = false; // drawn once a caret key has moved it, until the text changes
    QString m_notice;
};

} // namespace vq
