#include "units/unit.h"

#include "world/world.h"

std::shared_ptr<tcommand> tcommand::ccommand(const std::string &order, int x, int y,
                                             const std::shared_ptr<TUnit> &TarUnit)
{
    auto c = std::make_shared<tcommand>();
    c->order = order;
    c->x = x;
    c->y = y;
    c->TarUnit = TarUnit;
    return c;
}

void TUnit::clearqueue() { noc = 0; }
void TUnit::updatecommands() {}
void TUnit::Update() {}
void TUnit::updatecreate()
{
    stance = 0;
    canplace = 1;
}
int TUnit::checkenemy(int) { return 0; }
void TUnit::updatepath() {}
void TUnit::move() {}
int TUnit::checkguard() { return 0; }
void TUnit::DrawSelected() {}
void TUnit::SetNetData() {}
void TUnit::Draw() {}
void TUnit::Destroy() {}
void TUnit::ApplyAbility() {}
void TUnit::Attack() {}

TUnitRef unitslot(const TUnitRef &b, int i)
{
    if (!b || i < 1 || i >= UNITSLOTS)
        return nullptr;
    return b->Units[i];
}
