/*
 * Shows headless page models as debug menu pages. BuildPage sets the model up and Mirror creates
 * one control per model item; later Updates run the model first and mirror again only when its
 * revision differs from the one shown. The concrete pages differ just in the model they create.
 */
#include "korvet/playerdata/cloud/CloudDebugPages.h"

#include "korvet/debugmenu/DebugMenuPageRegistry.h"
#include "korvet/playerdata/cloud/DataCloudPageModel.h"
#include "korvet/playerdata/cloud/GoogleDrivePageModel.h"
#include "korvet/playerdata/cloud/ICloudPageModel.h"

namespace korvet {

void CloudModelPage::BuildPage()
{
    model->Setup();
    built = true;
    Mirror();
}

void CloudModelPage::Update()
{
    // The model must not be updated before Setup has run.
    if (!built) return;
    model->Update();
    if (model->Revision() != shownRevision) Mirror();
}

void CloudModelPage::Mirror()
{
    ClearPage();
    for (const CloudPageModel::Item& item : model->Items()) {
        switch (item.kind) {
        case CloudPageModel::ItemKind::Text: AddText(item.name, item.value); break;
        case CloudPageModel::ItemKind::LongText: AddLongText(item.name, item.value); break;
        case CloudPageModel::ItemKind::Button: {
            // The button keeps the model and the item's id, not a reference to the item, because
            // the item list can move or shrink. The page owns the model, and ids keep buttons with
            // equal names apart.
            CloudPageModel* source = model.get();
            const int id = item.id;
            AddButton(item.name, [source, id] { source->ClickItem(id); }, item.name);
            break;
        }
        }
    }
    shownRevision = model->Revision();
}

DataCloudDebugMenu::DataCloudDebugMenu() : CloudModelPage(std::make_unique<DataCloudPageModel>()) {}
AndroidDataCloudDebugMenu::AndroidDataCloudDebugMenu() : CloudModelPage(std::make_unique<GoogleDrivePageModel>()) {}
IosDataCloudDebugMenu::IosDataCloudDebugMenu() : CloudModelPage(std::make_unique<ICloudPageModel>()) {}

void RegisterCloudDebugPages()
{
    DebugMenuPageRegistry::Register<AndroidDataCloudDebugMenu>("AndroidDataCloudDebugMenu");
    DebugMenuPageRegistry::Register<DataCloudDebugMenu>("DataCloudDebugMenu");
    DebugMenuPageRegistry::Register<IosDataCloudDebugMenu>("IosDataCloudDebugMenu");
}

} // namespace korvet
