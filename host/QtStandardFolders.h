/*
 * Declares the service that finds the user's documents folder.
 */
#pragma once

#include "entry/NativeServices.h"

class QtStandardFolders : public native::StandardFolders {
public:
    QString documentsFolder() const override;
};
