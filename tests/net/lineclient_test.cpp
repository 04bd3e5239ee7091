/*
 * Runs the Python line client as a child process against a server in this process and follows
 * traffic both ways. Lines written to the tool's input must arrive as messages under its name, and
 * a message sent to that name must come out on its standard output.
 */
#include "nettestsupport.h"
#include "serverfixture.h"

#include <QJsonDocument>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

using LineClientTool = ServerFixture;

TEST_F(LineClientTool, BindsByHeartbeatSendsGivenObjectsAndPrintsWhatArrives)
{
    start();
    QProcess tool;
    tool.start("/usr/bin/python3", {QStringLiteral(HX_TEST_SRCDIR "/../../tools/lineclient.py"), "--port",
                                    QString::number(port), "--name", "py", "--heartbeat-interval", "0.1",
                                    "--quit-after", "1"});
    ASSERT_TRUE(tool.waitForStarted());
    // One object, one text that is no JSON and one array: only the first may be sent, the others
    // must each draw a complaint.
    tool.write("{\"cmd\":\"trigerCam\",\"text\":\"中文\"}\nnot json\n[1]\n");

    ASSERT_TRUE(waitUntil([&] { return !receivedFrom("py").isEmpty(); })) << tool.readAllStandardError().toStdString();
    EXPECT_EQ(receivedFrom("py"), (QList<QJsonObject>{{{"cmd", "trigerCam"}, {"text", "中文"}}}));
    const auto info = nq()->clients_snapshot().value("py");
    EXPECT_FALSE(info.ip.isEmpty());
    // The heartbeat repeats.
    EXPECT_TRUE(waitUntil([&] { return nq()->clients_snapshot().value("py").lastTime > info.lastTime; }));

    sendTo("py", {{"cmd", "triggerAck"}, {"runState", true}});
    ASSERT_TRUE(waitUntil([&] { return tool.state() == QProcess::NotRunning; }));
    EXPECT_EQ(tool.exitCode(), 0);
    const QByteArray printed = tool.readAllStandardOutput().trimmed();
    // The whole output is parsed as one document, so any extra printed line would make the
    // comparison fail.
    EXPECT_EQ(QJsonDocument::fromJson(printed).object(), (QJsonObject{{"cmd", "triggerAck"}, {"runState", true}}));
    const QByteArray complaints = tool.readAllStandardError();
    EXPECT_TRUE(complaints.contains("not JSON")) << complaints.toStdString();
    EXPECT_TRUE(complaints.contains("not a JSON object")) << complaints.toStdString();
}

} // namespace
