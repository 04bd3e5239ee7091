#pragma once

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QTimer;

// A pop-up notice for a message that needs no answer: a small frameless window above all others
// that rises to the middle of the window that asked for it, rests there for a moment, fades out
// and closes, then announces that it is finished. Used once per message; its user creates it
// without parent and connects finished() to its deleteLater(). GUI thread only.
class QPulpewidget : public QWidget
{
    Q_OBJECT

public:
    explicit QPulpewidget(QWidget *parent = nullptr);

    // Shows `text` in blue on an almost transparent background and starts the rise.
    void showMessage(const QString &text);
    // Makes the notice rest centred on `anchor` (null: the primary screen) and start below that
    // point. Called before showMessage, the notice is centred again once its text has its size.
    void placeAt(QWidget *anchor);

signals:
    // The fade is over and the notice is closed; emitted once.
    void finished();
    // Right after finished(), with the notice itself.
    void finishshow(QWidget *p);

private slots:
    // One pixel up every move tick; at the resting point the pause begins.
    void onMove();
    // The pause is over: the fade begins.
    void onStay();
    // One fade step; the last one closes the notice.
    void onClose();

private:
    // Screen coordinates of the rectangle the notice is centred on.
    static QRect anchorRect(const QWidget *anchor);

    QTimer *m_moveTimer;
    QTimer *m_stayTimer;
    QTimer *m_closeTimer;
    QPoint m_restingPoint;
    int m_currentY;
    double m_opacity = 1.0;
    QHBoxLayout *m_layout;
    QLabel *m_label;
    // Set by a placeAt that came before showMessage; the placing is then done again on show.
    bool m_placeOnShow = false;
    QPointer<QWidget> m_anchor;
};
