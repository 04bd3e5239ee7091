#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>

namespace Ui {
class QAddModel;
}

// The modal dialog in which the operator describes a new model: hub ID (the model's name),
// diameter and thickness in millimetres and rotation count. It accepts only a filled-in hub ID,
// diameter and thickness, and only a hub ID that can name a model beside the library's models;
// its number fields take the whole numbers 0 to 65535. It creates nothing. GUI thread only.
class QAddModel : public QDialog
{
    Q_OBJECT

public:
    explicit QAddModel(QWidget *parent);
    ~QAddModel() override;

    // Empties the hub ID, diameter and thickness; the rotation count keeps its text.
    void clearFields();
    // The names of the library's models, which a new hub ID must differ from (exact comparison).
    void setModelNames(const QStringList &names);
    // "hubID" (QString, as typed), "diameter", "height" (the thickness) and "rotate" (doubles, 0 for
    // an empty field), read from the fields now.
    QVariantMap values() const;

public slots:
    // Accepts the dialog when the hub ID, diameter and thickness are filled in and the hub ID can
    // name a new model; otherwise tells the operator why and stays open.
    void SlotAccept();
    // Rejects the dialog.
    void SlotCancel();

protected:
    // Puts the form's texts back on a language change.
    void changeEvent(QEvent *event) override;

private:
    std::unique_ptr<Ui::QAddModel> m_form;
    QStringList m_modelNames;
};
