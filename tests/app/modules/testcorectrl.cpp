// A core-control module for the loader tests. Variants (compile definitions):
// HX_TEST_NO_INIT leaves the init entry out, HX_TEST_NULL_INIT makes it return null,
// HX_TEST_NO_CAMERAS reports an empty camera list, HX_TEST_REFUSES_TRIGGERS refuses every trigger.
#include "icorectrl.h"
#include "moduledirectory.h"
#include "moduleentries.h"
#include "modulejournal.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// This is the one camera getCameraInfo() and cameraDisplayNames() know. cameraList() also names
// "cam-2", so asking getCameraInfo() for "cam-2" returns false although the camera is listed.
const QString kCamera = QStringLiteral("cam-1");

QString moduleFolder()
{
    // The address of Lib_CoreCtrl_Free marks this module because that function is compiled into
    // each variant, while Lib_CoreCtrl_Init is left out under HX_TEST_NO_INIT.
    return moduleDirectory(reinterpret_cast<const void *>(&Lib_CoreCtrl_Free));
}

class TestCoreCtrl : public ICoreCtrl
{
public:
    ~TestCoreCtrl() override { journal(QStringLiteral("hxCoreCtrl destroyed")); }

    QStringList cameraList() override
    {
        journal(QStringLiteral("hxCoreCtrl cameraList"));
#ifdef HX_TEST_NO_CAMERAS
        return {};
#else
        return {kCamera, QStringLiteral("cam-2")};
#endif
    }
    // Runs one recognition through the three callbacks, as the real module does, and journals
    // the cameras and the parameter map (as compact JSON).
    bool triggerCameras(const QStringList &cameras) override
    {
        // Journaled before the refusal below, so a refused trigger still leaves its line, such as
        // "hxCoreCtrl triggerCameras cam-1,cam-2".
        journal(QStringLiteral("hxCoreCtrl triggerCameras ") + cameras.join(QLatin1Char(',')));
#ifdef HX_TEST_REFUSES_TRIGGERS
        return false;
#endif
        // The callbacks are called without a check, so the three setters must have run before a
        // trigger. A reply that holds no map becomes an empty one and is journaled as {}.
        const QVariantMap parameters = m_parameters(0).toMap();
        journal(QStringLiteral("hxCoreCtrl parameters ") +
                QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(parameters)).toJson(QJsonDocument::Compact)));
        // The 8 by 4 frame matches the width and height getCameraInfo() reports for the camera.
        QImage frame(8, 4, QImage::Format_Grayscale8);
        frame.fill(7);
        // Only the first camera gets a picture and a result, however many are triggered; value(0)
        // gives an empty name for an empty list instead of asserting. The image comes before the
        // result.
        m_image(cameras.value(0), frame);
        m_result(cameras.value(0), {{QStringLiteral("srcImage"), frame},
                                    {QStringLiteral("result"), parameters}});
        return true;
    }
    QMap<QString, QString> cameraDisplayNames() override { return {{kCamera, QStringLiteral("Camera 1")}}; }
    // The virtual camera's pictures lie in the module's own folder.
    bool getCameraInfo(const QString &camera, CamInfo *info) override
    {
        // Checked before the first write, so a null info or an unknown camera leaves nothing half
        // filled.
        if (camera != kCamera || !info)
            return false;
        info->kind = 100;
        info->width = 8;
        info->height = 4;
        info->path = moduleFolder() + QStringLiteral("/pictures");
        info->state = 3;
        return true;
    }
    bool openCamera(const QString &) override { return true; }
    bool closeCamera(const QString &) override { return true; }
    bool startCamera(const QString &) override { return true; }
    bool setImageWidth(const QString &, int *) override { return true; }
    bool setImageHeight(const QString &, int *) override { return true; }
    bool setGain(const QString &, int *) override { return true; }
    bool setExposure(const QString &, int *) override { return true; }
    bool saveCameraConfig() override { return true; }
    void setParamCallback(CoreParamCallback callback) override
    {
        journal(QStringLiteral("hxCoreCtrl setParamCallback"));
        m_parameters = std::move(callback);
    }
    void setImageCallback(CoreImageCallback callback) override
    {
        journal(QStringLiteral("hxCoreCtrl setImageCallback"));
        m_image = std::move(callback);
    }
    void setResultCallback(CoreResultCallback callback) override
    {
        journal(QStringLiteral("hxCoreCtrl setResultCallback"));
        m_result = std::move(callback);
    }
    bool initialize() override
    {
        journal(QStringLiteral("hxCoreCtrl initialize"));
        return true;
    }
    void shutdown() override { journal(QStringLiteral("hxCoreCtrl shutdown")); }

private:
    CoreParamCallback m_parameters;
    CoreImageCallback m_image;
    CoreResultCallback m_result;
};

} // namespace

extern "C" {

#ifndef HX_TEST_NO_INIT
void *Lib_CoreCtrl_Init(std::intptr_t)
{
    journal(QStringLiteral("hxCoreCtrl init"));
#ifdef HX_TEST_NULL_INIT
    return nullptr;
#else
    // The cast fixes which pointer goes through void *: the receiver has to cast back to ICoreCtrl
    // *, the same type, for the address to be valid.
    return static_cast<ICoreCtrl *>(new TestCoreCtrl);
#endif
}
#endif

void *Lib_CoreCtrl_Free(std::intptr_t)
{
    // Frees nothing; the "destroyed" line appears when the object itself is deleted, which works
    // through the interface because its destructor is virtual.
    return nullptr;
}
}
