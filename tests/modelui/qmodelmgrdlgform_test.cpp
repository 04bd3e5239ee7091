/*
 * Builds the generated form on a plain QWidget, without the dialog class behind it, and pins what
 * other code relies on: object names, widget classes, start values and texts. Each form test gets
 * a fresh window from the fixture, changes widgets through the form's pointers and reads them
 * back. The validator is tested twice: directly with a table of inputs, and inside one of the
 * form's fields with simulated key presses, where a rejected key must leave the text as it was.
 */
#include "ui_qmodelmgrdlg.h"

#include "modelsview.h"
#include "syntheticmodelmap.h"
#include "tempappdir.h"
#include "wholenumbervalidator.h"
#include "widgettestkit.h"

#include <QEvent>
#include <QTest>

#include <ostream>

namespace {

// The widgets that form points to are children of window, which deletes them, so form's pointers
// are good only as long as window lives.
class ModelMgrFormTest : public WidgetTest
{
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        form.setupUi(&window);
    }

    QWidget window;
    Ui::QModelMgrDlg form;
};

TEST_F(ModelMgrFormTest, WidgetsTheWindowFindsByName)
{
    const QList<QPair<const char *, const char *>> widgets{
        {"ModelMgr_find_lineEdit", "QLineEdit"},     {"ModelMgr_label_Model_number", "QLabel"},
        {"ModelMgr_Models_tableView", "QTableView"}, {"listWidget", "QListWidget"},
        {"label_imgNum", "QLabel"},                  {"ModelMgr_model_edit", "QLineEdit"},
        {"ModelMgr_model_edit_height", "QLineEdit"}, {"ModelMgr_model_edit_diameter", "QLineEdit"},
        {"ModelMgr_model_Repet_spinBox", "QSpinBox"}, {"checkBox", "QCheckBox"},
        {"ModelMgr_horizontalSlider", "QSlider"},    {"ModelMgr_Num", "QLabel"},
        {"ModelMgr_modelpic_lable", "QLabel"},       {"ModelMgr_WarningMsg", "QLabel"},
        {"m_pbAdd", "QPushButton"},                  {"m_pbDel", "QPushButton"},
        {"m_pbMod", "QPushButton"},                  {"m_pbModName", "QPushButton"},
        {"m_pbTrain", "QPushButton"},                {"m_pbTrainAll", "QPushButton"},
        {"m_pbAddPic", "QPushButton"},               {"m_pbDelAll", "QPushButton"},
    };
    // The search accepts any QWidget, while className() is compared exactly, so a promoted
    // subclass fails here even though the name is found.
    for (const auto &expected : widgets) {
        SCOPED_TRACE(expected.first);
        const QWidget *found = window.findChild<QWidget *>(QString::fromLatin1(expected.first));
        // Fatal, because the next line dereferences the result; the names after a missing one are
        // then not checked.
        ASSERT_NE(found, nullptr);
        EXPECT_STREQ(found->metaObject()->className(), expected.second);
    }
    EXPECT_EQ(window.objectName(), QStringLiteral("QModelMgrDlg"));
    EXPECT_EQ(window.size(), QSize(1023, 700));
}

TEST_F(ModelMgrFormTest, TableHeaderComesFromTheFormsProperty)
{
    TempAppDir appDir;
    SyntheticModelMap library;
    library.add(QStringLiteral("A"));
    ModelsView view(form.ModelMgr_Models_tableView, library.map());
    const QAbstractItemModel *model = form.ModelMgr_Models_tableView->model();
    ASSERT_EQ(model->columnCount(), 1);
    // The header reads 型号 although the property's single entry is modelID, as the retranslation
    // test reads it, so the property holds a key and not the shown text.
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("型号"));
    EXPECT_EQ(model->index(0, 0).data().toString(), QStringLiteral("A"));
}

TEST_F(ModelMgrFormTest, ControlsBeforeTheWindowShowsAModel)
{
    EXPECT_TRUE(form.m_pbAdd->isDefault());
    EXPECT_FALSE(form.m_pbAddPic->isDefault());
    EXPECT_EQ(form.ModelMgr_horizontalSlider->minimum(), 0);
    EXPECT_EQ(form.ModelMgr_horizontalSlider->maximum(), 99);
    EXPECT_EQ(form.ModelMgr_Num->text(), QStringLiteral("0%"));
    EXPECT_TRUE(form.ModelMgr_model_edit->isReadOnly());
    // QSpinBox clamps to its maximum instead of refusing, so 120 becomes 99.
    form.ModelMgr_model_Repet_spinBox->setValue(120);
    EXPECT_EQ(form.ModelMgr_model_Repet_spinBox->value(), 99) << "a larger rotation count shows as 99";
    EXPECT_FALSE(form.ModelMgr_modelpic_lable->pixmap(Qt::ReturnByValue).isNull()) << "the no-picture placeholder";
}

TEST_F(ModelMgrFormTest, RetranslationPutsTheFormsTextsBackAndKeepsThePicture)
{
    form.ModelMgr_label_Model_number->setText(QStringLiteral("共 3 个型号"));
    form.ModelMgr_Num->setText(QStringLiteral("40%"));
    form.label_imgNum->setText(QStringLiteral("共 2 个图像"));
    // The small green picture differs from the form's placeholder, so a retranslation that set the
    // placeholder again would show up.
    QPixmap thumbnail(16, 16);
    thumbnail.fill(Qt::darkGreen);
    form.ModelMgr_modelpic_lable->setPixmap(thumbnail);

    form.retranslateUi(&window);
    EXPECT_EQ(form.ModelMgr_label_Model_number->text(), QStringLiteral("数量"));
    EXPECT_EQ(form.ModelMgr_Num->text(), QStringLiteral("0%"));
    EXPECT_TRUE(form.label_imgNum->text().isEmpty());
    // QPixmap has no equality operator, hence the comparison as images.
    EXPECT_EQ(form.ModelMgr_modelpic_lable->pixmap(Qt::ReturnByValue).toImage(), thumbnail.toImage());
    EXPECT_EQ(form.ModelMgr_Models_tableView->property("wheel_prop_tableview_header").toStringList(),
              QStringList{QStringLiteral("modelID")});
}

struct NumberCase
{
    const char *input;
    QValidator::State state;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// NumberCase. The quotes make the empty input and the leading space visible in a failure.
void PrintTo(const NumberCase &c, std::ostream *os)
{
    *os << '"' << c.input << '"';
}

class WholeNumber : public ::testing::TestWithParam<NumberCase>
{
};

TEST_P(WholeNumber, AcceptsZeroTo65535WithoutLeadingZerosAndTheirPrefixes)
{
    // validate() takes text and cursor position by non-const reference, so both need to be
    // variables; the cursor stands at the end, as after typing.
    WholeNumberValidator validator;
    QString input = QString::fromLatin1(GetParam().input);
    int position = input.size();
    EXPECT_EQ(validator.validate(input, position), GetParam().state);
}

// The accepted values sit at the edges where a digit's limit changes, such as 59999, 64999 and
// 65499. The rejected 65536, 65540, 65600, 66000 and 70000 each exceed the limit in a different
// digit. Empty is Intermediate, so a field can be cleared.
INSTANTIATE_TEST_SUITE_P(
    Inputs, WholeNumber,
    ::testing::Values(NumberCase{"0", QValidator::Acceptable}, NumberCase{"7", QValidator::Acceptable},
                      NumberCase{"9999", QValidator::Acceptable}, NumberCase{"10000", QValidator::Acceptable},
                      NumberCase{"59999", QValidator::Acceptable}, NumberCase{"64999", QValidator::Acceptable},
                      NumberCase{"65499", QValidator::Acceptable}, NumberCase{"65529", QValidator::Acceptable},
                      NumberCase{"65535", QValidator::Acceptable}, NumberCase{"", QValidator::Intermediate},
                      NumberCase{"65536", QValidator::Invalid}, NumberCase{"65540", QValidator::Invalid},
                      NumberCase{"65600", QValidator::Invalid}, NumberCase{"66000", QValidator::Invalid},
                      NumberCase{"70000", QValidator::Invalid}, NumberCase{"100000", QValidator::Invalid},
                      NumberCase{"07", QValidator::Invalid}, NumberCase{"00", QValidator::Invalid},
                      NumberCase{"-1", QValidator::Invalid}, NumberCase{"+1", QValidator::Invalid},
                      NumberCase{"1.5", QValidator::Invalid}, NumberCase{"12a", QValidator::Invalid},
                      NumberCase{" 1", QValidator::Invalid}));

TEST_F(ModelMgrFormTest, TypingIntoAValidatedFieldStopsAt65535)
{
    // A line edit does not take ownership of its validator, so window is made the parent and
    // deletes it.
    form.ModelMgr_model_edit_height->setValidator(new WholeNumberValidator(&window));
    // Every key is validated with the text it would produce: 65535 passes, 655359 is Invalid, so
    // the 9 is dropped.
    QTest::keyClicks(form.ModelMgr_model_edit_height, QStringLiteral("655359"));
    EXPECT_EQ(form.ModelMgr_model_edit_height->text(), QStringLiteral("65535"));
    form.ModelMgr_model_edit_height->clear();
    // After the 0, both "0x" and "07" are Invalid, so the other two keys leave the field
    // unchanged.
    QTest::keyClicks(form.ModelMgr_model_edit_height, QStringLiteral("0x7"));
    EXPECT_EQ(form.ModelMgr_model_edit_height->text(), QStringLiteral("0"));
    QTest::keyClick(form.ModelMgr_model_edit_height, Qt::Key_Backspace);
    EXPECT_TRUE(form.ModelMgr_model_edit_height->text().isEmpty()) << "an emptied field stays empty";
}

} // namespace
