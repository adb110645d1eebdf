#include "ui/SaidasCampos.h"

#include <QEvent>
#include <QHash>
#include <QLineEdit>
#include <QWidget>

namespace vivez {

// The focus-out handlers, by field.
class SaidasCampos::Filtro : public QObject {
public:
    QHash<QObject*, std::function<void()>> passos;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::FocusOut)
            if (const auto p = passos.constFind(o); p != passos.cend())
                (*p)();
        return false;
    }
};

SaidasCampos::SaidasCampos(QWidget* janela)
    : m_janela(janela)
{
}

SaidasCampos::~SaidasCampos()
{
    for (const QMetaObject::Connection& c : m_ligacoes)
        QObject::disconnect(c);
    // A deleted filter is no longer called by the fields it watched.
}

namespace {

// Whether the window is on screen and stays there. A window being closed (or
// the subwindow or frame that holds it) is marked hidden before its focus
// moves on, while it still counts as visible.
bool mostrada(const QWidget* janela)
{
    for (const QWidget* w = janela; w; w = w->parentWidget())
        if (w->isHidden())
            return false;
    return janela->isVisible();
}

} // namespace

std::function<void()> SaidasCampos::soComJanelaVisivel(std::function<void()> passo) const
{
    return [janela = m_janela, passo = std::move(passo)] {
        if (mostrada(janela))
            passo();
    };
}

void SaidasCampos::aoSair(QLineEdit* campo, std::function<void()> passo)
{
    m_ligacoes.push_back(QObject::connect(campo, &QLineEdit::editingFinished, m_janela,
                                          soComJanelaVisivel(std::move(passo))));
}

void SaidasCampos::aoPerderFoco(QWidget* campo, std::function<void()> passo)
{
    if (!m_filtro)
        m_filtro = std::make_unique<Filtro>();
    m_filtro->passos.insert(campo, soComJanelaVisivel(std::move(passo)));
    campo->installEventFilter(m_filtro.get());
}

} // namespace vivez
