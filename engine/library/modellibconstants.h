#pragma once

// Names of the model library on disk and in its table. Stored files and tables depend on them.
namespace ModelLib {

// Folders and files, relative to the application directory.
constexpr char kLibraryFolder[] = "pattern";
constexpr char kTemplateFolder[] = "template";       // inside kLibraryFolder: one folder per model
constexpr char kDisplayFolder[] = "Models";          // inside kLibraryFolder: one display picture per model
constexpr char kTableFile[] = "modelTemplate.db";    // inside kLibraryFolder
constexpr char kOptionsFile[] = "user/model.json";   // per-model options
constexpr char kModelFile[] = "model.yml";           // inside a model's folder: its comparison model
constexpr char kBadModelFileSuffix[] = ".bad";       // a model file that does not load is kept under this suffix
constexpr char kDisplaySuffix[] = ".jpg";

// The display picture path as the table stores it: relative to the application directory,
// Windows form. It is turned into a local path only where it is used.
constexpr char kStoredDisplayFolder[] = R"(\pattern\Models\)";

// The model table.
constexpr char kDriver[] = "QSQLITE";
constexpr char kTable[] = "modelTable";
constexpr char kKeyColumn[] = "uid";
constexpr char kNameColumn[] = "model";
constexpr char kDiameterColumn[] = "diameter";
constexpr char kHeightColumn[] = "hight";            // spelt so in stored tables
constexpr char kPicPathColumn[] = "picpath";
constexpr char kRotateColumn[] = "rotate";
constexpr char kNumberType[] = "INT(100)";           // SQLite affinity only: fractions are kept
constexpr char kTextType[] = "VARCHAR(32)";          // SQLite affinity only: lengths are not enforced

// Keys of a model's object in the options file.
constexpr char kChannelKey[] = "channel";
constexpr char kDetectKey[] = "detect";
constexpr char kAddTrainKey[] = "addTrain";

// The entry that stands for "no model recognised"; it has no table row and no folder.
constexpr char kNoModelName[] = "NG";

// Picture files of a model's folder.
constexpr const char *kPictureFilters[] = {"*.bmp", "*.jpg", "*.png"};

} // namespace ModelLib
