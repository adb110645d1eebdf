#include "registrations/VinculoDados.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QKeyEvent>

namespace vivez {

namespace {
// The date a date edit holds while it shows no date.
const QDate DataNula(1752, 9, 14);
} // namespace

VinculoDados::VinculoDados(ClientDataSet* dataSet, QObject* parent)
    : QObject(parent)
    , m_ds(dataSet)
{
    m_observador = m_ds->AdicionaObservador([this](EventoDataSet e) {
        if (e == EventoDataSet::Destruido)
            m_ds = nullptr;
        else if (e != EventoDataSet::AntesMudanca && !m_gravando)
            atualiza();
    });
}

VinculoDados::~VinculoDados()
{
    if (m_ds)
        m_ds->RemoveObservador(m_observador);
}

bool VinculoDados::dataVazia(const DataEditDados* data)
{
    return data->date() == DataNula;
}

void VinculoDados::limpaData(DataEditDados* data)
{
    data->setDate(DataNula);
}

void VinculoDados::liga(EditDados* edit)
{
    m_ligacoes.push_back({edit, edit->campo, {}});
    connect(edit, &QLineEdit::textEdited, this, [this, edit](const QString& texto) {
        grava(edit->campo, texto.isEmpty() ? QVariant() : QVariant(texto));
    });
}

void VinculoDados::liga(DataEditDados* data)
{
    data->setMinimumDate(DataNula);
    data->setSpecialValueText(QStringLiteral(" "));
    limpaData(data);
    data->installEventFilter(this);
    if (data->calendarWidget())
        data->calendarWidget()->installEventFilter(this);
    m_ligacoes.push_back({data, data->campo, {}});
    connect(data, &QDateEdit::dateChanged, this, [this, data](const QDate& d) {
        if (!m_mostrando)
            grava(data->campo, d == DataNula ? QVariant() : QVariant(d));
    });
}

void VinculoDados::liga(CheckDados* check, const QString& marcado, const QString& desmarcado)
{
    m_ligacoes.push_back({check, check->campo, {marcado, desmarcado}});
    connect(check, &QCheckBox::clicked, this, [this, check, marcado, desmarcado](bool marcada) {
        grava(check->campo, marcada ? marcado : desmarcado);
    });
}

void VinculoDados::liga(ComboDados* combo, const QStringList& valores)
{
    m_ligacoes.push_back({combo, combo->campo, valores});
    connect(combo, &QComboBox::activated, this, [this, combo, valores](int i) {
        grava(combo->campo, i >= 0 && i < valores.size() ? QVariant(valores[i]) : QVariant());
    });
}

Field* VinculoDados::campoEditavel(const QString& nome) const
{
    if (!m_ds || (m_ds->State() != DataSetState::Edit && m_ds->State() != DataSetState::Insert))
        return nullptr;
    return m_ds->FindField(nome);
}

void VinculoDados::grava(const QString& campo, const QVariant& valor)
{
    Field* f = campoEditavel(campo);
    if (!f) {
        atualiza(); // nothing to write to: the control goes back to the record
        return;
    }
    m_gravando = true;
    try {
        f->SetValue(valor);
    } catch (const ErroDataSet&) {
        // A text the field cannot hold (letters in a number) is not taken:
        // the control goes back to the field's value.
        m_gravando = false;
        atualiza();
        return;
    }
    m_gravando = false;
}

void VinculoDados::atualiza()
{
    m_mostrando = true;
    const bool temRegistro = m_ds && m_ds->Active() && (m_ds->State() != DataSetState::Browse || !m_ds->IsEmpty());
    for (const Ligacao& l : m_ligacoes) {
        const Field* f = temRegistro ? m_ds->FindField(l.campo) : nullptr;
        const QVariant v = f ? f->Value() : QVariant();
        if (auto* e = qobject_cast<EditDados*>(l.controle)) {
            const QString texto = f ? f->AsString() : QString();
            if (e->text() != texto)
                e->setText(texto);
        } else if (auto* d = qobject_cast<DataEditDados*>(l.controle)) {
            d->setDate(v.isNull() ? DataNula : v.toDate());
        } else if (auto* c = qobject_cast<CheckDados*>(l.controle)) {
            c->setChecked(!v.isNull() && v.toString() == l.valores.value(0));
        } else if (auto* cb = qobject_cast<ComboDados*>(l.controle)) {
            cb->setCurrentIndex(v.isNull() ? -1 : l.valores.indexOf(v.toString()));
        }
    }
    m_mostrando = false;
}

bool VinculoDados::eventFilter(QObject* o, QEvent* e)
{
    // An empty date edit takes a date when the user types into it, so that its
    // sections make sense: 1 January of this year (a month of 31 days, so any
    // day can be typed), with the day selected, so the digit typed replaces it
    // and the rest of what is typed fills the sections in turn. Its calendar
    // opens on the current month.
    if (auto* d = qobject_cast<DataEditDados*>(o)) {
        if (e->type() == QEvent::KeyPress && dataVazia(d) && !d->isReadOnly()) {
            const QString texto = static_cast<QKeyEvent*>(e)->text();
            if (!texto.isEmpty() && texto.at(0).isDigit()) {
                d->setDate(QDate(QDate::currentDate().year(), 1, 1));
                d->setSelectedSection(QDateTimeEdit::DaySection);
            }
        }
    } else if (auto* cal = qobject_cast<QCalendarWidget*>(o)) {
        if (e->type() == QEvent::Show && cal->selectedDate() == DataNula) {
            const QDate hoje = QDate::currentDate();
            cal->setCurrentPage(hoje.year(), hoje.month());
        }
    }
    return QObject::eventFilter(o, e);
}

} // namespace vivez
