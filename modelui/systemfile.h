#pragma once

// The station's settings file "user/systemfile.ini" (INI format), which the station only reads.
class hxSystemFile
{
public:
    // The minimum number of template pictures a model should have: key "/MinImgs/MinNum", 10 when
    // the file or the key is missing, 0 for a value that is not a whole number.
    static int minPictureCount();
};
