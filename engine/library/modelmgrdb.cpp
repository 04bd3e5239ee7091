/*
 * Keeps the model table by turning rows into WheelModel entries and back into bound statements.
 * ModelMgrDB holds no connection itself: each operation that touches the table goes through the
 * private Sql object, which brings the connections, the lock and the statement runner of
 * DataBaseSql. Conditions on a model's name are built in nameCondition, so delete, update and
 * rename agree on which rows a name means. initTables comes first, because it opens the calling
 * thread's connection and makes the table if needed. Rename is the one operation here that spans
 * several statements, so it takes the lock itself and wraps them in a transaction.
 */
#include "modelmgrdb.h"

#include "hxmodelliblog.h"
#include "modellibconstants.h"
#include "resultrecords.h"
#include "wheelmodel.h"

#include <QSqlRecord>

#include <mutex>

namespace {

QString column(const char *name)
{
    return QLatin1String(name);
}

// The columns of the model table beside its key, with their declared types.
QVariantMap modelColumns()
{
    const QString number = column(ModelLib::kNumberType);
    const QString text = column(ModelLib::kTextType);
    return {{column(ModelLib::kDiameterColumn), number},
            {column(ModelLib::kHeightColumn), number},
            {column(ModelLib::kNameColumn), text},
            {column(ModelLib::kPicPathColumn), text},
            {column(ModelLib::kRotateColumn), number}};
}

// Builds an entry that the caller must delete or hand on. QVariant turns NULL into an empty string
// or 0, so an incomplete row still loads instead of being dropped.
WheelModel *entryOf(const QSqlRecord &row)
{
    auto *entry = new WheelModel;
    entry->setName(row.value(column(ModelLib::kNameColumn)).toString());
    entry->setDiameter(row.value(column(ModelLib::kDiameterColumn)).toDouble());
    entry->setHeight(row.value(column(ModelLib::kHeightColumn)).toDouble());
    entry->setPicPath(row.value(column(ModelLib::kPicPathColumn)).toString());
    entry->setStoredRotate(row.value(column(ModelLib::kRotateColumn)).toInt());
    return entry;
}

// The rows of a model. A row without a name (NULL) loads as the empty name, so the empty
// name selects it too: otherwise such a row could never be changed or deleted.
BoundSql nameCondition(const QString &name)
{
    // A null QString would be bound as SQL NULL, and "= NULL" matches no row. Swapping it for an
    // empty but non-null string lets the comparison find rows whose stored name is "".
    const BoundSql equal = buildCondition(column(ModelLib::kNameColumn), name.isNull() ? QString(QLatin1String("")) : name);
    if (!name.isEmpty())
        return equal;
    // The parentheses keep the OR together when the text is placed in a longer WHERE clause. The
    // IS NULL part binds nothing, so the values of the equality are still the complete list.
    return BoundSql{QStringLiteral("(%1 OR %2 IS NULL)").arg(equal.text, column(ModelLib::kNameColumn)), equal.values};
}

} // namespace

// The access base with nothing of a result database: only its connections, its lock and
// its statement runner serve the model table.
class ModelMgrDB::Sql final : public DataBaseSql
{
public:
    using DataBaseSql::DataBaseSql;
    using DataBaseSql::operationLock;
    using DataBaseSql::runStatement;

    // These answers are never passed on: the methods of the same names in ModelMgrDB return true
    // without asking this object.
    bool execSql(const QString &, SqlRows &) override { return false; }
    bool selectData(const QVariantMap &, SqlRows &) override { return false; }
    bool insertWarning(WarningRecord) override { return false; }
    bool trimWarnings(unsigned int, unsigned int) override { return false; }
    bool deleteAll() override { return false; }
    bool deleteBefore(const QString &) override { return false; }
    bool insertValue(const LocateResult &) override { return false; }
};

ModelMgrDB::ModelMgrDB(const QString &path, const QString &driver)
    : m_sql(std::make_unique<Sql>(path, driver))
{
}

ModelMgrDB::~ModelMgrDB()
{
    // m_sql is still alive here, as members are destroyed after this body. The rule of close()
    // holds here too: no other thread may be inside an operation.
    close();
}

bool ModelMgrDB::initTables()
{
    // The order matters: when open() fails, the && stops before a statement is tried without a
    // connection.
    return open() && createTable(column(ModelLib::kTable), column(ModelLib::kKeyColumn), modelColumns());
}

bool ModelMgrDB::insertModel(const QVariantMap &row)
{
    return insertInto(column(ModelLib::kTable), row);
}

bool ModelMgrDB::execSql(const QString &, SqlRows &)
{
    return true;
}

bool ModelMgrDB::selectData(const QVariantMap &, SqlRows &)
{
    return true;
}

bool ModelMgrDB::insertWarning(WarningRecord)
{
    return true;
}

bool ModelMgrDB::trimWarnings(unsigned int, unsigned int)
{
    return true;
}

bool ModelMgrDB::deleteAll()
{
    return true;
}

bool ModelMgrDB::deleteBefore(const QString &)
{
    return true;
}

bool ModelMgrDB::open()
{
    return m_sql->open();
}

void ModelMgrDB::close()
{
    m_sql->close();
}

bool ModelMgrDB::createTable(const QString &table, const QString &keyColumn, const QVariantMap &columns)
{
    return m_sql->createTable(table, keyColumn, columns);
}

bool ModelMgrDB::insertInto(const QString &table, const QVariantMap &row)
{
    return m_sql->insertRow(table, row);
}

bool ModelMgrDB::loadAllModels(QMap<QString, WheelModel *> &models)
{
    // The rows are fetched completely before the map is touched, which is why a failed read can
    // leave the caller's entries alone. After a successful read the old entries are deleted, so
    // pointers taken from the map earlier are dangling.
    SqlRows rows;
    if (!m_sql->runStatement("loadAllModels", buildSelectSql(column(ModelLib::kTable), {}, BoundSql()), &rows))
        return false;
    qDeleteAll(models);
    models.clear();
    for (const QSqlRecord &row : qAsConst(rows)) {
        WheelModel *entry = entryOf(row);
        // take() removes the earlier entry from the map and returns it, or null when the name is
        // new. Without it, insert() would overwrite the pointer and leak the entry. With two rows
        // "A" of diameters 400 and 450, read in that order, the map ends with one "A" of 450.
        if (WheelModel *earlier = models.take(entry->getName())) {
            qCWarning(hxModelLibLog).noquote() << "model table: more than one row named" << entry->getName()
                                               << "- the later row is kept";
            delete earlier;
        }
        models.insert(entry->getName(), entry);
    }
    return true;
}

bool ModelMgrDB::deleteModel(const QString &name)
{
    // Removes every row of the name, duplicates included; an empty name also removes the rows
    // whose name is NULL.
    return m_sql->deleteRows(column(ModelLib::kTable), nameCondition(name));
}

bool ModelMgrDB::updateModel(const QString &name, const QVariantMap &row)
{
    // Delete and rename accept an empty name; here it is refused, since it would write one model's
    // values over every unnamed row.
    if (name.isEmpty() || row.isEmpty()) {
        qCWarning(hxModelLibLog, "updateModel: refused without a name and values (name \"%s\", %d values)",
                  qUtf8Printable(name), int(row.size()));
        return false;
    }
    return m_sql->runStatement("updateModel", buildUpdateSql(column(ModelLib::kTable), row, nameCondition(name)));
}

bool ModelMgrDB::renameModel(const QString &oldName, const QVariantMap &row)
{
    if (row.isEmpty()) {
        qCWarning(hxModelLibLog, "renameModel: refused without values");
        return false;
    }
    // The lock keeps other threads' statements out of the transaction.
    std::lock_guard<hxTicketLock> lock(*m_sql->operationLock());
    // Each statement of the transaction is logged under the one operation name; `rows` is needed
    // only by the query that returns something.
    const auto run = [this](const BoundSql &statement, SqlRows *rows = nullptr) {
        return m_sql->runStatement("renameModel", statement, rows);
    };
    if (!run(BoundSql{QStringLiteral("BEGIN"), {}}))
        return false;
    const QString table = column(ModelLib::kTable);
    const BoundSql condition = nameCondition(oldName);
    SqlRows found;
    // Counts the rows first because an UPDATE that matches nothing still succeeds, which would
    // leave the renamed model without a row. A count of 1 or more leads to the update, 0 to the
    // insert.
    bool done = run(BoundSql{QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(table, condition.text),
                             condition.values},
                    &found)
                && found.size() == 1;
    if (done)
        done = found.first().value(0).toInt() > 0 ? run(buildUpdateSql(table, row, condition)) : insertModel(row);
    // A failed COMMIT falls through to the ROLLBACK as well, so no transaction stays open on this
    // thread's connection to catch later statements.
    if (done && run(BoundSql{QStringLiteral("COMMIT"), {}}))
        return true;
    qCWarning(hxModelLibLog).noquote() << "renameModel" << oldName << ": the table is left as it was";
    run(BoundSql{QStringLiteral("ROLLBACK"), {}});
    return false;
}

QString ModelMgrDB::path() const
{
    return m_sql->databasePath();
}

QString ModelMgrDB::driverName() const
{
    return m_sql->driverName();
}
