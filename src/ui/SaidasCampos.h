#pragma once
// What a window does when the user leaves one of its fields (a lookup, a
// check, a date completed). It runs only while the window is on screen: a
// window being closed, or destroyed with a changed field still focused, runs
// none of it.
//
// The last member of the window's own class: its destructor runs before those
// of the window's base classes, where Qt still moves the focus out of the
// field, and drops every connection made through it.
#include <QMetaObject>

#include <functional>
#include <memory>
#include <vector>

class QLineEdit;
class QWidget;

namespace vivez {

class SaidasCampos {
public:
    explicit SaidasCampos(QWidget* janela);
    ~SaidasCampos();
    SaidasCampos(const SaidasCampos&) = delete;
    SaidasCampos& operator=(const SaidasCampos&) = delete;

    // `passo` when `campo` is left after a change or confirmed with Enter.
    void aoSair(QLineEdit* campo, std::function<void()> passo);
    // `passo` whenever `campo` loses the focus.
    void aoPerderFoco(QWidget* campo, std::function<void()> passo);

private:
    class Filtro;
    std::function<void()> soComJanelaVisivel(std::function<void()> passo) const;

    QWidget* m_janela;
    std::vector<QMetaObject::Connection> m_ligacoes;
    std::unique_ptr<Filtro> m_filtro;
};

} // namespace vivez
