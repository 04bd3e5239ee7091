#pragma once

#include "databasesql.h"
#include "dbrecords.h"
#include "hxsqltext.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <memory>

class WheelModel;

// The model library's table "modelTable" (in "pattern/modelTemplate.db"): one row per
// model with its name, diameter, height, display picture path and spoke count.
//
// Safe to use from several threads at once: statements run through the result
// database's access base, so each thread works on its own connection, every operation
// holds the object's lock while it runs and finishes its statement before it returns.
// Values always travel as bound values, so any name is stored as typed. Failures return
// false and are logged (statement failures by the access base, in "hx.core").
class ModelMgrDB : public QObject
{
    Q_OBJECT

public:
    // path: the database file ("QSQLITE": made on first open when missing). driver:
    // "QSQLITE", or "QMYSQL" (server settings are not offered: it opens with the driver's
    // defaults). Another driver, or one Qt does not have, leaves the object without
    // connections and every operation that needs one fails. Opens nothing.
    ModelMgrDB(const QString &path, const QString &driver);
    // Closes and removes every connection the object made.
    ~ModelMgrDB() override;

    // Opens the calling thread's connection and creates the table when the file lacks it
    // (an existing table and its rows stay as they are). False when either fails.
    virtual bool initTables();
    // Inserts one row into the model table (see insertInto).
    virtual bool insertModel(const QVariantMap &row);
    // The model table has no such data: these do nothing and return true.
    virtual bool execSql(const QString &sql, SqlRows &out);
    virtual bool selectData(const QVariantMap &conditions, SqlRows &out);
    virtual bool insertWarning(WarningRecord record);
    virtual bool trimWarnings(unsigned int logClass, unsigned int keep);
    virtual bool deleteAll();
    virtual bool deleteBefore(const QString &time);

    // Opens the calling thread's connection; false when it does not open.
    bool open();
    // Removes the connections of every thread. Call only while no other thread is inside
    // an operation; the next operation of a thread opens its own again.
    void close();

    // Creates the table when it does not exist: the key column first as an auto-increment
    // integer key, then the columns (name to declared type) in key order.
    bool createTable(const QString &table, const QString &keyColumn, const QVariantMap &columns);
    // Inserts one row (column name to value, bound as text). False for an empty table
    // name or row (nothing runs) and when the database refuses it.
    bool insertInto(const QString &table, const QVariantMap &row);
    // Reads every row, in the order the database returns them, into a new WheelModel
    // each (name, diameter, height, picture path and the kept spoke count) and puts them
    // into `models` under their names, after deleting the entries it held. When two rows
    // share a name the later one is kept (logged). False, with `models` untouched, when
    // the table cannot be read.
    bool loadAllModels(QMap<QString, WheelModel *> &models);
    // Deletes the rows of that name; no such row is no error.
    bool deleteModel(const QString &name);
    // Sets the rows of that name to the row's values. False for an empty name or row;
    // no such row is no error.
    bool updateModel(const QString &name, const QVariantMap &row);
    // Gives the rows of oldName the row's values (its new name among them) in one
    // transaction; when there is no row of oldName the row is inserted instead, so the
    // renamed model always has one. False, with the table unchanged, on any failure.
    bool renameModel(const QString &oldName, const QVariantMap &row);

    QString path() const;
    QString driverName() const;

private:
    // The connections and the statement runner of the result database's access base.
    class Sql;

    std::unique_ptr<Sql> m_sql;
};
