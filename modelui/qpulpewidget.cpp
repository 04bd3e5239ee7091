/*
 * Runs a notice through three stages, each driven by its own timer: the move timer lifts the
 * window, the stay timer holds it, and the close timer lowers its opacity until it closes. The
 * timers repeat by default, so the slot that ends a stage stops its own timer before the next one
 * starts. placeAt sets the resting point, the current height and the opacity that the slots then
 * work on.
 */
#include "qpulpewidget.h"

#include "modeluiconstants.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QTimer>

namespace {

QRect primaryScreenRect()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a screen the empty rectangle gives zero sizes to calculate with.
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace

QPulpewidget::QPulpewidget(QWidget *parent)
    : QWidget(parent)
    , m_currentY(primaryScreenRect().height() / 2 + hxModelUi::kNoticeScreenOffsetPx)
{
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool);
    setWindowModality(Qt::NonModal);

    m_label = new QLabel;
    QFont font = m_label->font();
    font.setBold(true);
    font.setPixelSize(hxModelUi::kNoticeInitialFontPx);
    m_label->setFont(font);
    m_layout = new QHBoxLayout;
    m_layout->addWidget(m_label);
    setLayout(m_layout);

    m_moveTimer = new QTimer(this);
    m_stayTimer = new QTimer(this);
    m_closeTimer = new QTimer(this);
    connect(m_moveTimer, &QTimer::timeout, this, &QPulpewidget::onMove);
    connect(m_closeTimer, &QTimer::timeout, this, &QPulpewidget::onClose);
    connect(m_stayTimer, &QTimer::timeout, this, &QPulpewidget::onStay);
}

void QPulpewidget::showMessage(const QString &text)
{
    m_moveTimer->start(hxModelUi::kNoticeMoveTickMs);
    m_label->setStyleSheet(QStringLiteral("background-color:rgb(0,210,200,10);font:20px;color:blue"));
    m_label->setText(text);
    show();
    // The label's text decides the window's size, and the layout applies it only on show, so
    // centring has to be repeated here. The window is visible by now, so this placement asks for
    // no further one.
    if (m_placeOnShow) {
        m_placeOnShow = false;
        placeAt(m_anchor);
    }
}

void QPulpewidget::placeAt(QWidget *anchor)
{
    m_anchor = anchor;
    m_placeOnShow = !isVisible();
    const QRect r = anchorRect(anchor);
    // Truncated toward zero, as the notice's centre on the anchor's centre.
    m_restingPoint = QPoint(int(r.x() + (r.width() - width()) / 2.0), int(r.y() + (r.height() - height()) / 2.0));
    // Screen y grows downward: adding the rise starts the notice below its resting point, and
    // onMove counts back up.
    m_currentY = m_restingPoint.y() + hxModelUi::kNoticeRisePx;
    move(m_restingPoint.x(), m_currentY);
    m_opacity = 1.0;
}

QRect QPulpewidget::anchorRect(const QWidget *anchor)
{
    // m_anchor is a QPointer, so an anchor destroyed before the notice is shown arrives here as
    // null.
    if (!anchor)
        return primaryScreenRect();
    // A window's geometry already is its place on the screen; a child's is mapped there.
    return QRect(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
}

void QPulpewidget::onMove()
{
    --m_currentY;
    move(m_restingPoint.x(), m_currentY);
    if (m_currentY <= m_restingPoint.y()) {
        m_moveTimer->stop();
        m_stayTimer->start(hxModelUi::kNoticeRestMs);
    }
}

void QPulpewidget::onStay()
{
    m_stayTimer->stop();
    m_closeTimer->start(hxModelUi::kNoticeFadeTickMs);
}

void QPulpewidget::onClose()
{
    // Ten steps of 0.1 leave a tiny positive opacity: the notice closes on the eleventh.
    m_opacity -= hxModelUi::kNoticeFadeStep;
    if (m_opacity <= 0) {
        m_closeTimer->stop();
        close();
        emit finished();
        // A deleteLater() connected to finished() acts only once control is back in the event
        // loop, so the notice still exists for this second signal.
        emit finishshow(this);
        return;
    }
    setWindowOpacity(m_opacity);
}
