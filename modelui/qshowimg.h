#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class Ui_QShowImg;

// Modal dialog that shows the detection background picture 370 pixels high and lets the
// operator ask for another one. It only signals the request; the caller replaces the file and
// calls setPicPath again to show the new picture. GUI thread only.
class QShowImg : public QDialog
{
    Q_OBJECT

public:
    explicit QShowImg(QWidget *parent = nullptr);
    ~QShowImg() override;

    // The size a picture of `pictureSize` is shown at: 370 pixels high, the width from the
    // picture's height-to-width ratio truncated toward zero, at least 1 pixel. The aspect
    // ratio is kept only as far as that truncation allows.
    static QSize shownSize(QSize pictureSize);

public slots:
    // Loads the picture file at `m_filePath` (format from its contents) and shows it at
    // shownSize(); a path that gives no picture shows a notice text instead. Replaces whatever
    // was shown before.
    void setPicPath(QString m_filePath);
    // Does nothing.
    void showImg();

signals:
    // The operator pressed "我要更换背景"; the dialog stays open.
    void sgChangeImg();

protected:
    void changeEvent(QEvent *event) override;

private:
    std::unique_ptr<Ui_QShowImg> ui;
};
