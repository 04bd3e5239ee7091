#pragma once

#include "ireportdialogs.h"
#include "reportdatabase.h"

#include <QString>
#include <QWidget>

#include <array>
#include <memory>

class QTableView;
class ReportTableModel;
class Ui_ReportWindow;

// The data-query program's window: a time range and a model filter, the recognition,
// positioning and log rows of the result database in one table each, and the export
// of the shown table to CSV. GUI thread only.
class ReportWindow : public QWidget
{
    Q_OBJECT

public:
    // The tables, in the order of their tabs.
    enum Table { Recognitions, Positionings, Logs, TableCount };

    // databasePath: the result database, opened read-only by start(). dialogs: the
    // questions to the operator; null gives the modal dialogs.
    explicit ReportWindow(const QString &databasePath, std::unique_ptr<IReportDialogs> dialogs = nullptr,
                          QWidget *parent = nullptr);
    ~ReportWindow() override;

    // Opens the database and runs the first query (today). False, after telling the
    // operator why, when the database does not open; querying stays off then.
    bool start();

    // What the filters select now (the model is empty for every model).
    ReportQuery currentQuery() const;
    // The rows a table shows.
    const ReportTableModel *tableModel(Table table) const;

private slots:
    // Runs the query of the filters on every table and refreshes the model list.
    void onQuery();
    // Writes the rows of the table on the current tab to a CSV file the operator names.
    void onExport();
    // The model filter applies to the recognition and positioning tables only.
    void onTabChanged(int index);

protected:
    void changeEvent(QEvent *event) override;

private:
    void setUpFilters();
    void setUpTables();
    void refreshModelList();
    // Fills one table; false, with the reason in *error, when its query failed.
    bool fillTable(Table table, const ReportQuery &query, QString *error);
    void showRowCounts();
    QString tableTitle(Table table) const;
    // The model filter's entry that selects every model.
    static QString allModelsText();

    std::unique_ptr<Ui_ReportWindow> ui;
    std::unique_ptr<IReportDialogs> m_dialogs;
    ReportDatabase m_database;
    QString m_databasePath;
    std::array<ReportTableModel *, TableCount> m_models{};
};
