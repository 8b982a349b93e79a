/*
 * Ties a table to its module file, by opening it or by taking over the handles of a table that has
 * already opened it.
 */
#include "util/MyDataStoreFileWriterVariables.h"

#include "util/MyDataStoreFile.h"
#include "util/MyDataStoreFileHandle.h"

MyDataStoreFileWriterVariables::MyDataStoreFileWriterVariables(MyDataStoreFile* store,
                                                               const MyDataStoreFileWriterVariables* sharedHandles)
    : fileStore(store)
{
    if (sharedHandles) {
        rWriterDataFile = sharedHandles->rWriterDataFile;
        rWriterDataPointerFile = sharedHandles->rWriterDataPointerFile;
        if (!rWriterDataFile)
            throw MyException(QStringLiteral("The module file %1 is closed").arg(store->getState().dataPath));
    } else {
        rWriterDataFile = MyDataStoreFileHandle::open(store->getState().dataPath);
        rWriterDataPointerFile = rWriterDataFile;
    }
}

// Closes the handle itself before letting go of it, because other tables may hold it too and a
// mere reset would leave the file open.
void MyDataStoreFileWriterVariables::close() noexcept
{
    if (rWriterDataFile)
        rWriterDataFile->close();
    if (rWriterDataPointerFile)
        rWriterDataPointerFile->close();
    rWriterDataFile.reset();
    rWriterDataPointerFile.reset();
}
