/*
 * Loads a picture file, scales it to a fixed height and puts it in the dialog's label, or puts a
 * text there when the file gives no picture. The change button is wired straight to a signal, so
 * the dialog itself never picks a file.
 */
#include "qshowimg.h"

#include "modeluiconstants.h"
#include "ui_qshowimg.h"

#include <QEvent>
#include <QImage>
#include <QPixmap>

#include <algorithm>

QShowImg::QShowImg(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui_QShowImg>())
{
    ui->setupUi(this);
    // The caller narrows this to a close button when it opens the dialog.
    setWindowFlags(Qt::Dialog | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
                   | Qt::WindowCloseButtonHint);
    connect(ui->m_ChangePic_pb, &QPushButton::clicked, this, &QShowImg::sgChangeImg);
    connect(ui->m_Close, &QPushButton::clicked, this, &QShowImg::close);
}

QShowImg::~QShowImg() = default;

QSize QShowImg::shownSize(QSize pictureSize)
{
    const int height = hxModelUi::kBackgroundShownHeightPx;
    // The cast avoids an integer division. A 640 x 480 picture has ratio 0.75, and 370 / 0.75 =
    // 493.3 gives width 493.
    const double ratio = double(pictureSize.height()) / pictureSize.width();
    const int width = static_cast<int>(height / ratio);
    return QSize(std::max(width, 1), height);
}

void QShowImg::setPicPath(QString m_filePath)
{
    const QImage picture(m_filePath);
    // Returning here also keeps a zero width out of the division in shownSize.
    if (picture.isNull()) {
        ui->label->setText(tr("没有用于检测的背景图，请更换检测背景"));
        return;
    }
    const QImage shown = picture.scaled(shownSize(picture.size()), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    ui->label->setPixmap(QPixmap::fromImage(shown));
}

void QShowImg::showImg()
{
}

void QShowImg::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QDialog::changeEvent(event);
}
